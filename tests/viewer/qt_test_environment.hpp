#pragma once

// One QApplication for every test of the executable, with the user's
// configuration, data and cache folders moved into a temporary folder first:
// Qt's own widgets (the file dialog keeps its history) write settings there.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::viewer::testing {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<::gw::testing::TemporaryFolder>();
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const std::filesystem::path folder = home_->path() / variable;
            std::filesystem::create_directory(folder);
            ::setenv(variable, folder.c_str(), 1);
        }
        static int argc = 1;
        static char name[] = "viewer_window_test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        application_.reset();
        home_.reset();
    }

private:
    std::unique_ptr<::gw::testing::TemporaryFolder> home_;
    std::unique_ptr<QApplication> application_;
};

}  // namespace gw::viewer::testing

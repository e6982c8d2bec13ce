/*
 * Creates one QApplication before the tests run and destroys it after they end.
 */
#pragma once

// One QApplication for every test of the executable.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace glyphwright::viewer::testing {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static, because QApplication keeps references to argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "viewer_window_test";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QApplication> application_;
};

}  // namespace glyphwright::viewer::testing

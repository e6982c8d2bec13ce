// Settings and alerts for a test that runs the writers: settings files in a
// fresh folder, pending changes reverted afterwards, alerts recorded.
#pragma once
#include <cstdlib>
#include <memory>
#include <string_view>

#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::interop {

// For as long as the object lives, alerts go to a scripted presenter, and its destructor reverts
// every pending settings change, including any made by the writers.
class WriterSession {
public:
    // presenter_ is declared before scope_, so it is built first and Isolated points the settings
    // at fresh folders before the scope installs the presenter.
    WriterSession() : presenter_(Isolated()), scope_(presenter_) {}
    ~WriterSession() { gw::platform::Settings::shared().revert(); }
    WriterSession(const WriterSession&) = delete;
    WriterSession& operator=(const WriterSession&) = delete;

    void Set(std::string_view key, gw::platform::Value value) {
        gw::platform::Settings::shared().setValue(key, std::move(value));
    }
    const gw::platform::ScriptedAlertPresenter& alerts() const { return *presenter_; }

private:
    // The folders are static, so every session in the process shares the same two; setenv
    // overwrites any value the environment already had.
    static std::shared_ptr<gw::platform::ScriptedAlertPresenter> Isolated() {
        static gw::testing::TemporaryFolder configuration("gw-interop-config");
        static gw::testing::TemporaryFolder data("gw-interop-data");
        setenv("XDG_CONFIG_HOME", configuration.path().c_str(), 1);
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        return std::make_shared<gw::platform::ScriptedAlertPresenter>();
    }

    std::shared_ptr<gw::platform::ScriptedAlertPresenter> presenter_;
    gw::platform::ScopedAlertPresenter scope_;
};

}  // namespace gw::interop

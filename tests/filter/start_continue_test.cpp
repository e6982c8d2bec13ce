// DoStart and DoContinue: the system and host checks, and when the editor is
// shown and its image fetched on old and new hosts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_host.hpp"
#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/filter/plugin_state.hpp"
#include "glyphwright/platform/host_api/system_services.hpp"
#include "glyphwright/platform/mac/gestalt.hpp"

namespace gw::filter::testing {
namespace {

using gw::platform::host_api::RecordedAlert;
using gw::platform::host_api::SystemEventRecorder;

using StartTest = PluginTest;

// A system or host that start must refuse before it asks the host for pixels or opens the editor.
struct RefusalCase {
    const char* name;
    const char* systemVersion;  // nullptr: the default
    bool advanceState;
    RecordedAlert alert;
    int16_t result;  // a refused run is a failure, never a pass
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StartRefusalTest : public StartTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StartRefusalTest, ShowsOneAlertAndNothingElse) {
    const RefusalCase& c = GetParam();
    // The system version is taken from an environment variable, which PluginTest::TearDown clears
    // after the test.
    if (c.systemVersion != nullptr) setenv(gw::platform::mac::kSystemVersionVariable, c.systemVersion, 1);
    FakeHostConfig config;
    config.advanceState = c.advanceState;
    FakeHost host(config);
    SystemEventRecorder events;
    EXPECT_EQ(host.Call(filterSelectorStart), c.result);
    EXPECT_EQ(events.alerts, std::vector<RecordedAlert>{c.alert});
    // A refusal beeps 30 and logs the failing result, unlike a cancel.
    EXPECT_EQ(events.beeps, std::vector<int16_t>{30});
    EXPECT_EQ(events.consoleLines,
              std::vector<std::string>{"Glyphwright: PluginMain: gResult = " + std::to_string(c.result)});
    // The checks come before any request: no advanceState call and no editor.
    EXPECT_EQ(host.advanceStateCalls, 0);
    EXPECT_EQ(log_->showDialogCalls, 0);
    EXPECT_EQ(log_->getImageCalls, 0);
}

const RecordedAlert kUnsupportedSystem{
    "Unsupported version of Mac OS X",
    "Glyphwright requires Mac OS X version 10.4.0 (Tiger) or later. Please upgrade your operating system and try "
    "again."};
const RecordedAlert kCannotRun{"Cannot run filter",
                               "The application is missing functions necessary to run Glyphwright."};

// Systems below 10.4.0, written in hex like 0x1039 or dotted like 10.3.9, and strings that cannot
// be parsed all give the unsupported-system alert with -30100. A missing advanceState gives -30900
// with a supported or the default system.
INSTANTIATE_TEST_SUITE_P(
    Checks, StartRefusalTest,
    ::testing::Values(RefusalCase{"System1039", "0x1039", true, kUnsupportedSystem, -30100},
                      RefusalCase{"Panther", "10.3.9", true, kUnsupportedSystem, -30100},
                      RefusalCase{"GestaltFails", "not-a-version", true, kUnsupportedSystem, -30100},
                      RefusalCase{"NoAdvanceState", "0x1040", false, kCannotRun, -30900},
                      RefusalCase{"NoAdvanceStateDefaultSystem", nullptr, false, kCannotRun, -30900}),
    [](const auto& info) { return std::string(info.param.name); });

// Only start reports the missing advanceState. The continue that follows returns 0 without a
// second alert and without reaching the editor.
TEST_F(StartTest, OldHostWithoutAdvanceStateAlertsOnceForTheWholeRun) {
    FakeHostConfig config;
    config.version = 0x00060000;
    config.advanceState = false;
    FakeHost host(config);
    SystemEventRecorder events;
    EXPECT_EQ(host.Call(filterSelectorStart), -30900);
    EXPECT_EQ(host.Call(filterSelectorContinue), 0);
    EXPECT_EQ(events.alerts, std::vector<RecordedAlert>{kCannotRun});
    EXPECT_EQ(log_->showDialogCalls, 0);
    EXPECT_EQ(log_->getImageCalls, 0);
}

// The three counts are editor calls totalled over the run, checked after start and then after
// continue.
struct PathCase {
    const char* name;
    std::optional<int32_t> version;
    std::optional<int16_t> playInfo;
    bool apply;
    int16_t startResult;  // userCanceledErr: the editor closed without applying
    int dialogsAfterStart;
    int imagesAfterStart;
    int imagesAfterContinue;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class StartPathTest : public StartTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(StartPathTest, ShowsAndFetchesAtTheRightStep) {
    const PathCase& c = GetParam();
    // "0" makes the fixture editor close without applying.
    if (!c.apply) setenv(kFixtureEditorApplyVariable, "0", 1);
    FakeHostConfig config;
    config.version = c.version;
    config.playInfo = c.playInfo;
    FakeHost host(config);
    SystemEventRecorder events;
    // The host's buffers and the editor are reached only through this start call and the continue
    // below.
    EXPECT_EQ(host.Call(filterSelectorStart), c.startResult);
    EXPECT_EQ(log_->showDialogCalls, c.dialogsAfterStart);
    EXPECT_EQ(log_->getImageCalls, c.imagesAfterStart);
    // A host ends a cancelled run here; continue is called regardless.
    EXPECT_EQ(host.Call(filterSelectorContinue), 0);
    EXPECT_EQ(log_->showDialogCalls, c.dialogsAfterStart);
    EXPECT_EQ(log_->getImageCalls, c.imagesAfterContinue);
    EXPECT_TRUE(events.alerts.empty());
    // A cancel is the user's choice: no beep, no console line.
    EXPECT_TRUE(events.beeps.empty());
    EXPECT_TRUE(events.consoleLines.empty());
    // Continue always asks for no more data.
    for (const VRect& r : {host.record.inRect, host.record.outRect, host.record.maskRect}) {
        // OR-ing the four edges is 0 only when every edge of every rectangle is 0.
        EXPECT_EQ(r.top | r.left | r.bottom | r.right, 0);
    }
}

// Hosts at 7.0 show and fetch within start, whatever playInfo asks. Older hosts, and hosts whose
// version query fails, show in start and fetch in continue, even after a cancel. They skip the
// editor only when playInfo says not to display, and a host without descriptor parameters shows
// it.
INSTANTIATE_TEST_SUITE_P(
    Hosts, StartPathTest,
    ::testing::Values(PathCase{"NewHostApplied", 0x00070000, plugInDialogDisplay, true, noErr, 1, 1, 1},
                      PathCase{"NewHostIgnoresPlayInfo", 0x00070000, plugInDialogDontDisplay, true, noErr, 1, 1, 1},
                      PathCase{"NewHostCancelled", 0x00070000, plugInDialogDisplay, false, userCanceledErr, 1, 0, 0},
                      PathCase{"OldHostShowsThenContinueFetches", 0x00060000, plugInDialogDisplay, true, noErr, 1, 0,
                               1},
                      PathCase{"OldHostCancelled", 0x00060000, plugInDialogDisplay, false, userCanceledErr, 1, 0, 1},
                      PathCase{"FailingVersionQueryIsOldHost", std::nullopt, plugInDialogDisplay, true, noErr, 1, 0, 1},
                      PathCase{"OldHostWithoutDialog", 0x00060000, plugInDialogDontDisplay, true, noErr, 0, 0, 1},
                      PathCase{"OldHostWithoutDescriptorShowsEditor", 0x00060000, std::nullopt, true, noErr, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A scripted run that could not carry out its commands fails start with bad
// parameters, so that the host sees a failure and not a cancel.
TEST_F(StartTest, AFailedScriptedRunFailsStartOnNewAndOldHosts) {
    // "failed" makes the fixture editor report a scripted run that could not carry out its
    // commands.
    setenv(kFixtureEditorApplyVariable, "failed", 1);
    for (const int32_t version : {0x00070000, 0x00060000}) {
        FakeHostConfig config;
        config.version = version;
        FakeHost host(config);
        SystemEventRecorder events;
        const int dialogsBefore = log_->showDialogCalls;
        EXPECT_EQ(host.Call(filterSelectorStart), filterBadParameters) << std::hex << version;
        EXPECT_EQ(log_->showDialogCalls, dialogsBefore + 1);
        EXPECT_EQ(log_->getImageCalls, 0);
        EXPECT_TRUE(events.alerts.empty());
        // The first output byte still holds the fill value, so nothing was written.
        EXPECT_EQ(host.output[0], FakeHost::kUntouchedOutput);
    }
}

// Both hosts share one editor log, so the counts cover both runs: one dialog from the first host,
// and one image fetch from each host.
TEST_F(StartTest, OldHostWithoutDialogWritesTheEditorsLastApplyAgain) {
    {
        FakeHost first;  // a new host's applied run leaves the editor's apply in the process
        first.Call(filterSelectorStart);
    }
    FakeHostConfig config;
    config.version = 0x00050000;
    config.playInfo = plugInDialogDontDisplay;
    FakeHost host(config);
    host.Call(filterSelectorStart);
    host.Call(filterSelectorContinue);
    ASSERT_EQ(log_->showDialogCalls, 1);
    // This host's fetch happens in continue, as for any old host without a dialog.
    ASSERT_EQ(log_->getImageCalls, 2);
    // The second write went into this host's output buffer.
    EXPECT_EQ(log_->imageOutput, host.output.data());
    EXPECT_NE(host.output[0], FakeHost::kUntouchedOutput);
}

}  // namespace
}  // namespace gw::filter::testing

// PluginMain: the host version it works out, and the result, beep and console
// line for every selector.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fake_host.hpp"
#include "glyphwright/filter/plugin_entry.h"
#include "glyphwright/filter/plugin_state.hpp"
#include "glyphwright/platform/host_api/system_services.hpp"

namespace gw::filter::testing {
namespace {

using gw::platform::host_api::SystemEventRecorder;

// One host setup, the selector to send, and the major, minor and fix globals PluginMain must leave
// behind.
struct VersionCase {
    const char* name;
    bool propertySuite;
    std::optional<int32_t> answer;
    int16_t selector;
    HostVersion expected;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

// Derives from TestWithParam, not PluginTest, so neither the editor log nor the environment is
// reset here.
class HostVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(HostVersionTest, IsReadFromThePropertySuite) {
    const VersionCase& c = GetParam();
    FakeHostConfig config;
    config.propertySuite = c.propertySuite;
    config.version = c.answer;
    FakeHost host(config);
    // Leave values behind that the call must overwrite.
    gVersionMajor = gVersionMinor = gVersionFix = 99;
    SystemEventRecorder events;
    // Every case, including the ones with no version, must still return 0.
    EXPECT_EQ(host.Call(c.selector), 0);
    EXPECT_EQ(gVersionMajor, c.expected.major);
    EXPECT_EQ(gVersionMinor, c.expected.minor);
    EXPECT_EQ(gVersionFix, c.expected.fix);
}

// Without the suite, and for About, the version stays 0.0.0. A suite whose query fails counts as
// 4.0.0. 0x000C0203 reads as 12.2.3: the major from the upper half, minor and fix from the two low
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Hosts, HostVersionTest,
    ::testing::Values(VersionCase{"NoPropertySuite", false, 0x00070000, filterSelectorParameters, {0, 0, 0}},
                      VersionCase{"FailingQuery", true, std::nullopt, filterSelectorParameters, {4, 0, 0}},
                      VersionCase{"Seven", true, 0x00070000, filterSelectorParameters, {7, 0, 0}},
                      VersionCase{"AllParts", true, 0x000C0203, filterSelectorFinish, {12, 2, 3}},
                      VersionCase{"AboutIgnoresSuite", true, 0x00070000, filterSelectorAbout, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PluginMainTest, AboutClearsTheSuitesAndShowsTheAboutAlert) {
    FakeHost host;
    // A parameters call first stores the host's suites and record in the globals, which About must
    // then clear.
    host.Call(filterSelectorParameters);
    ASSERT_NE(sPSProperty, nullptr);
    SystemEventRecorder events;
    EXPECT_EQ(host.Call(filterSelectorAbout), 0);
    EXPECT_EQ(sPSProperty, nullptr);
    EXPECT_EQ(sPSHandle, nullptr);
    EXPECT_EQ(gFilterRecord, nullptr);
    // About shows exactly one alert and does not beep, unlike a failing selector.
    ASSERT_EQ(events.alerts.size(), 1u);
    EXPECT_EQ(events.alerts[0].title, "About Glyphwright");
    EXPECT_EQ(
        events.alerts[0].text,
        "For information about Glyphwright, click on the logo in the upper-left corner while running the filter.");
    EXPECT_TRUE(events.beeps.empty());
}

// A selector and the result word PluginMain must give for it.
struct SelectorCase {
    int32_t selector;
    int16_t result;
};

void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.selector; }

class SelectorTest : public ::testing::TestWithParam<SelectorCase> {};

// Selectors 0 to 5 succeed. 6, 0x8000 and 0xFFFF fail with -30100, one beep of 30 and one console
// line, but no alert. The last two become -32768 and -1 after the int16_t cast.
TEST_P(SelectorTest, SetsTheResultAndReportsOnlyFailures) {
    const SelectorCase& c = GetParam();
    // This fixture is not PluginTest, so the editor log is emptied by hand.
    ResetEditorLog();
    FakeHost host;
    SystemEventRecorder events;
    EXPECT_EQ(host.Call(static_cast<int16_t>(c.selector)), c.result);
    if (c.result == 0) {
        EXPECT_TRUE(events.beeps.empty());
        EXPECT_TRUE(events.consoleLines.empty());
    } else {
        EXPECT_EQ(events.beeps, std::vector<int16_t>{30});
        EXPECT_EQ(events.consoleLines, std::vector<std::string>{"Glyphwright: PluginMain: gResult = -30100"});
        EXPECT_TRUE(events.alerts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Selectors, SelectorTest,
                         ::testing::Values(SelectorCase{0, 0}, SelectorCase{1, 0}, SelectorCase{2, 0},
                                           SelectorCase{3, 0}, SelectorCase{4, 0}, SelectorCase{5, 0},
                                           SelectorCase{6, -30100}, SelectorCase{0x8000, -30100},
                                           SelectorCase{0xFFFF, -30100}),
                         [](const auto& info) { return "Selector" + std::to_string(info.param.selector); });

using QuietSelectorTest = PluginTest;

// Parameters, prepare and finish answer 0 and do nothing else: no host call, no editor, no
// image, and the record stays as the host filled it.
TEST_F(QuietSelectorTest, AnswerAndDoNothingElse) {
    for (const int16_t selector : {filterSelectorParameters, filterSelectorPrepare, filterSelectorFinish}) {
        SCOPED_TRACE(::testing::Message() << "selector " << selector);
        FakeHost host;
        // inRect and outRect get non-zero values, so a call that zeroed them would show in the
        // comparison.
        host.record.inRect = host.record.outRect = host.record.filterRect;
        // The whole record, padding included, is compared byte for byte before and after the call.
        std::vector<uint8_t> recordBefore(sizeof host.record);
        std::memcpy(recordBefore.data(), &host.record, sizeof host.record);
        SystemEventRecorder events;
        EXPECT_EQ(host.Call(selector), 0);
        EXPECT_EQ(host.advanceStateCalls, 0);
        EXPECT_EQ(log_->showDialogCalls, 0);
        EXPECT_EQ(log_->getImageCalls, 0);
        EXPECT_TRUE(events.alerts.empty());
        EXPECT_TRUE(events.beeps.empty());
        EXPECT_TRUE(events.consoleLines.empty());
        EXPECT_EQ(std::memcmp(recordBefore.data(), &host.record, sizeof host.record), 0);
    }
}

TEST(PluginMainTest, NullRecordIsRefusedNotDereferenced) {
    SystemEventRecorder events;
    int16_t result = 0;
    // No parameter block and no data: the result must be filterBadParameters, with a single beep.
    PluginMain(filterSelectorStart, nullptr, nullptr, &result);
    EXPECT_EQ(result, filterBadParameters);
    EXPECT_EQ(events.beeps.size(), 1u);
}

// About leaves no current record, so each exported routine must answer without an alert: nothing,
// false, or errPlugInHostInsufficient for LoadLayerImage.
TEST(PluginMainTest, ExportedRoutinesCalledAfterAboutDoNothing) {
    FakeHost host;
    host.Call(filterSelectorAbout);
    ASSERT_EQ(gFilterRecord, nullptr);
    SystemEventRecorder events;
    DoStart();
    DoContinue();
    EXPECT_FALSE(DoUI());
    EXPECT_FALSE(DoImage());
    EXPECT_EQ(LoadLayerImage(), errPlugInHostInsufficient);
    EXPECT_TRUE(events.alerts.empty());
}

TEST(PluginMainTest, UncalledScriptRoutinesAnswerMissedParameter) {
    // No scripted call has happened, so both routines answer -1715.
    EXPECT_EQ(ReadScriptParameters(nullptr), -1715);
    EXPECT_EQ(WriteScriptParameters(), -1715);
}

}  // namespace
}  // namespace gw::filter::testing

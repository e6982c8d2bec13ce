/*
 * Tests the console log. logFormat and logLine each write one line to standard error, and a
 * LogCapture records the lines written while it lives. Pointers print at full 64-bit width.
 */
#include "glyphwright/platform/console_log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace gw::platform {
namespace {

TEST(ConsoleLog, CaptureReceivesFormattedLinesAndNests) {
    LogCapture outer;
    logFormat("MainController: saveIconSheetEnded: WriteMacICNS error = %d", -1001);
    {
        // While the inner capture lives it takes the line and outer does not: outer's list ends up
        // without "inner".
        LogCapture inner;
        logLine("inner");
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"inner"}));
    }
    logLine("after");
    EXPECT_EQ(outer.lines(),
              (std::vector<std::string>{"MainController: saveIconSheetEnded: WriteMacICNS error = -1001", "after"}));
}

TEST(ConsoleLog, WritesOneLineToStandardError) {
    testing::internal::CaptureStderr();
    // %@ inserts the argument as it is, so the "%d" inside it stays text.
    logFormat("X: y: key = %@", std::string("100%d"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "X: y: key = 100%d\n");
}

TEST(ConsoleLog, PointersKeepAllSixtyFourBits) {
    const void* high = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x7f12345678abcdefULL));
    LogCapture capture;
    // Under %08x a pointer keeps all 16 hex digits instead of being cut to 32 bits; null pads to
    // eight zeros.
    logFormat("groupId = 0x%08x", high);
    logFormat("groupId = 0x%08x", static_cast<const void*>(nullptr));
    EXPECT_EQ(capture.lines()[0], "groupId = 0x7f12345678abcdef");
    EXPECT_EQ(capture.lines()[1], "groupId = 0x00000000");
    EXPECT_EQ(pointerText(high), "0x7f12345678abcdef");
}

}  // namespace
}  // namespace gw::platform

/*
 * Tests the strings-table parser, LocalizedString lookups against a process-wide table, and
 * ShowAlert, which localizes its keys, fills in the informative text and hands an Alert to the
 * installed presenter. The fixture installs a small table in SetUp and clears it in TearDown so
 * other tests never see it. ScriptedAlertPresenter records each alert it is given and answers from
 * its queue. ScopedAlertPresenter installs it for one test. Language detection is read from
 * environment variables.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::platform {
namespace {

// Rejected lines are reported by their one-based numbers: no quotes, an unterminated quote, text
// after the closing quote, an unknown escape, and an empty key. A repeated key is not an error,
// and the later text wins. That leaves four entries: Plain, Spaced, Escapes and Utf8. Blanks
// around key and equals sign are trimmed, text inside quotes is kept as written, and a CRLF ending
// is accepted.
TEST(StringsTable, ParsesKeysTextsEscapesAndComments) {
    std::vector<int> bad;
    const auto table = StringsTable::parse(
        "# comment\n"
        "\n"
        "Plain = \"Hello\"\n"
        "  Spaced\t=\t\"  padded  \"  \n"
        "Escapes = \"a\\\"b\\\\c\\nd\\te\"\n"
        "Utf8 = \"Caf\xC3\xA9 %@\"\r\n"
        "NoQuotes = Hello\n"
        "Unterminated = \"abc\n"
        "Trailing = \"abc\" junk\n"
        "BadEscape = \"\\q\"\n"
        "= \"no key\"\n"
        "Plain = \"Later wins\"\n",
        &bad);
    EXPECT_EQ(table.lookup("Plain"), "Later wins");
    EXPECT_EQ(table.lookup("Spaced"), "  padded  ");
    EXPECT_EQ(table.lookup("Escapes"), "a\"b\\c\nd\te");
    EXPECT_EQ(table.lookup("Utf8"), "Caf\xC3\xA9 %@");
    EXPECT_FALSE(table.lookup("NoQuotes"));
    EXPECT_FALSE(table.lookup("Unterminated"));
    EXPECT_EQ(bad, (std::vector<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(table.size(), 4u);
}

class LocalizedStrings : public ::testing::Test {
protected:
    void SetUp() override {
        setLocalizedStringsTable(std::make_shared<const StringsTable>(
            StringsTable::parse("OK = \"Okay\"\n"
                                "Cancel = \"Stop\"\n"
                                "Gone = \"Gone away\"\n"
                                "GoneDescription = \"Writing %@ failed (error %d).\"\n"
                                "Broken = \"Broken\"\n"
                                "BrokenDescription = \"%d of %d, %n\"\n")));
    }
    void TearDown() override { setLocalizedStringsTable(nullptr); }
};

// A key with no entry gives the key itself, so an empty key gives an empty string.
TEST_F(LocalizedStrings, MissingKeysGiveTheKey) {
    EXPECT_EQ(LocalizedString("OK"), "Okay");
    EXPECT_EQ(LocalizedString("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(LocalizedString(""), "");
}

// The path fills %@ and -1001 fills %d; text substituted into the format is not scanned again. The
// empty script answers 1, and the nullptr alternate leaves alternateButtonTitle empty.
TEST_F(LocalizedStrings, AlertLocalizesKeysAndFillsTheInformativeText) {
    auto presenter = std::make_shared<ScriptedAlertPresenter>();
    ScopedAlertPresenter scope(presenter);
    EXPECT_EQ(ShowAlert("Gone", "OK", nullptr, "GoneDescription", "/tmp/100%d %@.icns", -1001), 1);
    ASSERT_EQ(presenter->alerts().size(), 1u);
    const Alert& alert = presenter->alerts()[0];
    EXPECT_EQ(alert.messageKey, "Gone");
    EXPECT_EQ(alert.informativeKey, "GoneDescription");
    EXPECT_EQ(alert.arguments, (std::vector<std::string>{"/tmp/100%d %@.icns", "-1001"}));
    EXPECT_EQ(alert.messageText, "Gone away");
    EXPECT_EQ(alert.defaultButtonTitle, "Okay");
    EXPECT_FALSE(alert.alternateButtonTitle);
    // The argument's own percent signs show literally.
    EXPECT_EQ(alert.informativeText, "Writing /tmp/100%d %@.icns failed (error -1001).");
}

// Answers 0, 1, 0 and 7 come back as 0, 1, 1 and 1. A 0 means the alternate only when an alternate
// button exists, and any other answer means the default.
TEST_F(LocalizedStrings, AlertAnswers) {
    auto presenter = std::make_shared<ScriptedAlertPresenter>(std::deque<std::int32_t>{0, 1, 0, 7});
    ScopedAlertPresenter scope(presenter);
    EXPECT_EQ(ShowAlert("Gone", "OK", "Cancel", nullptr), 0);  // alternate chosen
    EXPECT_EQ(ShowAlert("Gone", "OK", "Cancel", nullptr), 1);  // default chosen
    EXPECT_EQ(ShowAlert("Gone", "OK", nullptr, nullptr), 1);   // no alternate button: only 1
    EXPECT_EQ(ShowAlert("Gone", "OK", "Cancel", nullptr), 1);  // anything but 0 is the default
    EXPECT_EQ(presenter->alerts()[0].alternateButtonTitle, "Stop");
    EXPECT_FALSE(presenter->alerts()[0].informativeText);
}

// The translation wants two %d and gets one argument, so only the first is filled and the rest
// shows as written. Missing keys fall back to the keys themselves for message, button and
// informative text.
TEST_F(LocalizedStrings, MismatchedTranslationStillShowsSomething) {
    auto presenter = std::make_shared<ScriptedAlertPresenter>();
    ScopedAlertPresenter scope(presenter);
    ShowAlert("Broken", "OK", nullptr, "BrokenDescription", 3);
    EXPECT_EQ(presenter->alerts()[0].informativeText, "3 of %d, %n");
    ShowAlert("Missing", "MissingButton", nullptr, "MissingDescription", 3);
    EXPECT_EQ(presenter->alerts()[1].messageText, "Missing");
    EXPECT_EQ(presenter->alerts()[1].defaultButtonTitle, "MissingButton");
    EXPECT_EQ(presenter->alerts()[1].informativeText, "MissingDescription");
}

// With no presenter, the message and informative text are logged on one line and the default
// answer 1 is returned.
TEST_F(LocalizedStrings, WithoutPresenterTheAlertIsLoggedAndAnswersTheDefault) {
    ScopedAlertPresenter scope(nullptr);
    LogCapture log;
    EXPECT_EQ(ShowAlert("Gone", "OK", "Cancel", "GoneDescription", "x", 1), 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ShowAlert: Gone away: Writing x failed (error 1)."}));
}

TEST(PreferredLanguages, FromTheEnvironment) {
    ::setenv("LANGUAGE", "fr_CA:de", 1);
    ::setenv("LC_ALL", "it_IT.UTF-8", 1);
    // Each LANGUAGE entry is followed by its bare language, and LC_ALL comes after them with its
    // encoding suffix dropped. An empty LANGUAGE with the C locale yields nothing.
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"fr_CA", "fr", "de", "it_IT", "it"}));
    ::setenv("LANGUAGE", "", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(preferredLanguages().empty());
    ::unsetenv("LANGUAGE");
}

}  // namespace
}  // namespace gw::platform

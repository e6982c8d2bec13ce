/*
 * Tests how BQMergeImageIntoDocument places an image into a document of icon groups: which slot it
 * fills, whether it reports a change, when it adds a group, and which alert it raises under each
 * setting. Every alert goes to a scripted presenter installed through a scope for the test's
 * lifetime; the presenter answers from a queue and records what it was shown. Each test starts
 * from one 32 x 32 group.
 */
#include "glyphwright/documents/common/MergeRule.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glyphwright/platform/alert.hpp"

namespace gw::documents {

namespace {

// Answers every alert with `answer` and records it.
class MergeRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        presenter = std::make_shared<gw::platform::ScriptedAlertPresenter>();
        scope = std::make_unique<gw::platform::ScopedAlertPresenter>(presenter);
        // One 32 x 32 group: own 32-bit slot, 8-bit clone, no 4- or 1-bit slot.
        auto content = BQResourceContent::create();
        content->depth8bit()->setResourceIsValid(true);
        document.push_back(content);
    }
    void TearDown() override { scope.reset(); }
    // Queues four answers, more than one merge needs, since every case that expects an alert
    // expects exactly one.
    void Answer(std::int32_t choice) {
        for (int i = 0; i < 4; ++i) presenter->answer(choice);
    }
    const std::vector<gw::platform::Alert>& alerts() const { return presenter->alerts(); }

    std::shared_ptr<gw::platform::ScriptedAlertPresenter> presenter;
    std::unique_ptr<gw::platform::ScopedAlertPresenter> scope;
    BQResourceContentArray document;
};

// An image whose group and slot already exist needs no question under the ask setting and reports
// no change, even though a slot is returned.
TEST_F(MergeRuleTest, ExistingOwnSlotIsFilledWithoutAskingOrChanging) {
    bool changed = false;
    auto slot = BQMergeImageIntoDocument(document, &changed, {32, 32, 0, 3, 32}, kBQFilesUnknownAsk);
    EXPECT_EQ(slot, document[0]->depth32bit());
    EXPECT_FALSE(changed);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(MergeRuleTest, TableOfSettingsAnswersAndSlots) {
    struct Case {
        const char* name;
        BQMergeImage image;
        std::int32_t setting;
        std::int32_t answer;
        const char* alertKey;  // nullptr: no alert
        std::vector<std::string> alertArguments;
        bool merged;
        std::size_t groupsAfter;
    };
    // Each image is width, height, state, a depth code and the depth. The codes seen here pair 0
    // with 1, 1 with 4, 2 with 8 and 3 with 32, while 4 with 24 and -1 with 2 are refused. Setting
    // 0 asks, 1 merges without asking, and 2, -1 and 7 ignore the image without asking. Answer 1
    // updates or adds, and 0 ignores.
    const std::vector<Case> cases = {
        {"clone, accept", {32, 32, 0, 2, 8}, 1, 0, nullptr, {}, true, 1},
        {"clone, ask, update", {32, 32, 0, 2, 8}, 0, 1, "OpenUpdateClone", {"8-bit", "32", "32"}, true, 1},
        {"clone, ask, ignore", {32, 32, 0, 2, 8}, 0, 0, "OpenUpdateClone", {"8-bit", "32", "32"}, false, 1},
        {"clone, ignore setting", {32, 32, 0, 2, 8}, 2, 1, nullptr, {}, false, 1},
        {"missing slot, accept", {32, 32, 0, 1, 4}, 1, 0, nullptr, {}, true, 1},
        {"missing slot, ask, update", {32, 32, 0, 0, 1}, 0, 1, "OpenNewResource", {"1-bit", "32", "32"}, true, 1},
        {"missing slot, ask, ignore", {32, 32, 0, 1, 4}, 0, 0, "OpenNewResource", {"4-bit", "32", "32"}, false, 1},
        {"missing slot, ignore setting", {32, 32, 0, 1, 4}, -1, 1, nullptr, {}, false, 1},
        {"no group of that state, accept", {32, 32, 1, 3, 32}, 1, 0, nullptr, {}, true, 2},
        {"no group of that size, ask, add", {16, 16, 0, 2, 8}, 0, 1, "OpenNewGroup", {"8", "16", "16"}, true, 2},
        {"no group, ask, ignore", {48, 48, 0, 3, 32}, 0, 0, "OpenNewGroup", {"32", "48", "48"}, false, 1},
        {"no group, ignore setting", {48, 48, 0, 3, 32}, 7, 1, nullptr, {}, false, 1},
        {"invalid depth is refused whatever the setting",
         {32, 32, 0, 4, 24},
         1,
         1,
         "OpenInvalidDepth",
         {"24", "32", "32"},
         false,
         1},
        {"negative depth", {32, 32, 0, -1, 2}, 0, 1, "OpenInvalidDepth", {"2", "32", "32"}, false, 1},
    };
    for (const auto& c : cases) {
        // Each case starts again from a fresh group and presenter. The old scope is released
        // before SetUp installs the new one, so only this case's alerts are recorded.
        document.clear();
        scope.reset();
        SetUp();
        Answer(c.answer);
        bool changed = false;
        auto slot = BQMergeImageIntoDocument(document, &changed, c.image, c.setting);
        EXPECT_EQ(slot != nullptr, c.merged) << c.name;
        EXPECT_EQ(changed, c.merged) << c.name;
        EXPECT_EQ(document.size(), c.groupsAfter) << c.name;
        if (c.alertKey) {
            ASSERT_EQ(alerts().size(), 1u) << c.name;
            const auto& alert = alerts()[0];
            EXPECT_EQ(alert.messageKey, c.alertKey) << c.name;
            EXPECT_EQ(alert.informativeKey, std::string(c.alertKey) + "Description") << c.name;
            EXPECT_EQ(alert.arguments, c.alertArguments) << c.name;
            // Only the invalid-depth alert is a notice with a single OK button; the other three
            // offer to update or ignore.
            const bool question = std::string(c.alertKey) != "OpenInvalidDepth";
            EXPECT_EQ(alert.defaultButtonKey, question ? "UpdatePreset" : "OK") << c.name;
            if (question) {
                EXPECT_EQ(alert.alternateButtonKey, "IgnoreResource") << c.name;
            } else {
                EXPECT_FALSE(alert.alternateButtonKey.has_value()) << c.name;
            }
        } else {
            EXPECT_TRUE(alerts().empty()) << c.name;
        }
        // A merged slot is a valid, non-clone slot of the image's depth in the last group, which
        // is either the single original group or the one just added.
        if (slot) {
            EXPECT_EQ(slot->resourceIsValid(), 1) << c.name;
            EXPECT_EQ(slot->resourceIsClone(), 0) << c.name;
            EXPECT_EQ(slot->resourceDepth(), c.image.depth) << c.name;
            EXPECT_EQ(slot->parent(), document.back().get()) << c.name;
        }
    }
}

// A new group takes the image's size and state and gets only the merged slot; its other slots, the
// 32-bit one included, are not made valid.
TEST_F(MergeRuleTest, NewGroupHasOnlyTheMergedSlot) {
    bool changed = false;
    auto slot = BQMergeImageIntoDocument(document, &changed, {16, 16, 1, 1, 4}, kBQFilesUnknownAccept);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(document.size(), 2u);
    const auto& added = document[1];
    EXPECT_EQ(added->resourceWidth(), 16);
    EXPECT_EQ(added->resourceHeight(), 16);
    EXPECT_EQ(added->resourceState(), 1);
    EXPECT_EQ(added->depth32bit()->resourceIsValid(), 0);
    EXPECT_EQ(added->depth4bit()->resourceIsValid(), 1);
    EXPECT_EQ(added->depth8bit()->resourceIsValid(), 0);
    EXPECT_EQ(added->depth1bit()->resourceIsValid(), 0);

    // A 32-bit image keeps the new group's 32-bit slot.
    slot = BQMergeImageIntoDocument(document, &changed, {128, 128, 0, 3, 32}, kBQFilesUnknownAccept);
    ASSERT_EQ(document.size(), 3u);
    EXPECT_EQ(document[2]->depth32bit()->resourceIsValid(), 1);
    EXPECT_EQ(document[2]->depth32bit()->resourceIsClone(), 0);
}

// create() gives the second group the same size and state as the first, so both match, and the
// earlier one receives the image.
TEST_F(MergeRuleTest, FirstMatchingGroupIsTheTarget) {
    auto second = BQResourceContent::create();
    document.push_back(second);
    bool changed = false;
    auto slot = BQMergeImageIntoDocument(document, &changed, {32, 32, 0, 3, 32}, kBQFilesUnknownAccept);
    EXPECT_EQ(slot, document[0]->depth32bit());
}

}  // namespace

}  // namespace gw::documents

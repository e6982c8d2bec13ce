/*
 * Exercises BQResourceContent, the model object over an engine IMResourceGroup record, by reading
 * values back through its own accessors, through key-value keys and paths, and through the IM*
 * engine calls on the same groupId, so model and record must agree. create() makes a new 32 x 32
 * record with one 32-bit slot, while createWithGroupId wraps a record the test built with
 * IMAddResourceGroup and IMAddResource. Depth contents are reached by index 0 to 3 or by the
 * depth1bit to depth32bit keys. Logging is checked through a LogCapture that is active while the
 * calls run.
 */
#include "glyphwright/documents/BQResourceContent.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"

namespace {

using gw::platform::LogCapture;

TEST(BQResourceContent, NewObjectHasOneThirtyTwoBitSlot) {
    auto content = BQResourceContent::create();
    ASSERT_TRUE(content->groupId());
    EXPECT_EQ(content->resourceWidth(), 32);
    EXPECT_EQ(content->resourceHeight(), 32);
    EXPECT_EQ(content->resourceState(), 0);
    EXPECT_EQ(content->resourceName(), "");
    EXPECT_EQ(content->resourceSizeName(), "32x32");
    EXPECT_EQ(content->resourceStateName(), "Normal");
    // Row bytes come from 32 pixels of 4 bytes each, which is 128.
    EXPECT_EQ(content->resourceRowBytes(), 128);
    EXPECT_EQ(content->depth32bit()->resourceIsValid(), 1);
    EXPECT_EQ(content->depth8bit()->resourceIsValid(), 0);
    EXPECT_EQ(content->depth4bit()->resourceIsValid(), 0);
    EXPECT_EQ(content->depth1bit()->resourceIsValid(), 0);
    // The 32-bit slot of a new record is tagged with the Mac colour type in the engine record.
    EXPECT_EQ(IMResourceColorType(content->groupId(), kIMDepth32Bit), kIMColorTypeMac);
    EXPECT_EQ(content->depth32bit()->resourceOffsetX(), 0);
    // Each index from 0 to 3 gives a depth content that points back at this object and reports
    // that same index as its depth.
    for (int depth = 0; depth < 4; ++depth) {
        EXPECT_EQ(content->contentForDepth(depth)->parent(), content.get());
        EXPECT_EQ(content->contentForDepth(depth)->resourceDepth(), depth);
    }
}

TEST(BQResourceContent, WrapsAnExistingRecordWithoutChangingItsSlots) {
    IMResourceGroup* group = nullptr;
    // Width 16, height 48, state 1 and a name; the size name puts the width first.
    ASSERT_EQ(IMAddResourceGroup(16, 48, 1, "odd", &group), 0);
    // Only a 4-bit slot is added, so the wrapped object must not gain the 32-bit slot that
    // create() makes. The 4 passed here reads back as the slot's Y offset.
    ASSERT_EQ(IMAddResource(group, kIMDepth4Bit, 0, 3, 4, kIMColorTypeWindows), 0);
    auto content = BQResourceContent::createWithGroupId(group);
    EXPECT_EQ(content->groupId(), group);
    EXPECT_EQ(content->resourceSizeName(), "16x48");
    EXPECT_EQ(content->resourceStateName(), "Open/Drop");
    EXPECT_EQ(content->resourceName(), "odd");
    EXPECT_EQ(content->depth32bit()->resourceIsValid(), 0);
    EXPECT_EQ(content->depth4bit()->resourceIsValid(), 1);
    EXPECT_EQ(content->depth4bit()->resourceOffsetY(), 4);
}

TEST(BQResourceContent, StateNames) {
    auto content = BQResourceContent::create();
    // Only 0 and 1 have names; any other value, negative included, reads as Unknown.
    const std::pair<int, const char*> cases[] = {{0, "Normal"}, {1, "Open/Drop"}, {5, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [state, name] : cases) {
        content->setResourceState(state);
        EXPECT_EQ(content->resourceStateName(), name) << state;
    }
}

TEST(BQResourceContent, SizeChangesReachSizeAndNameAtOnceAndLeavePixelsToTheEditor) {
    auto content = BQResourceContent::create();
    // resourceSize is width times height, 48 * 32 = 1536, and the size name follows without a
    // separate refresh.
    content->setResourceWidth(48);
    EXPECT_EQ(content->resourceSize(), 48 * 32);
    EXPECT_EQ(content->resourceSizeName(), "48x32");
    content->setValueForKey(gw::platform::Value(16), "resourceHeight");
    EXPECT_EQ(content->resourceSizeName(), "48x16");
    // Setters kept only for bindings change nothing.
    content->setValueForKey(gw::platform::Value(1), "resourceSize");
    content->setValueForKey(gw::platform::Value("9x9"), "resourceSizeName");
    // Reading through valueForKey shows that the binding path sees the derived 48x16, not the 9x9
    // that was set.
    EXPECT_EQ(content->valueForKey("resourceSizeName").toString(), "48x16");
}

TEST(BQResourceContent, NamesAreCutAtACharacterBoundaryWithin127Bytes) {
    auto content = BQResourceContent::create();
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {std::string(200, 'a'), std::string(127, 'a')},
        // 63 two-byte characters are 126 bytes; the 64th would end at byte 128.
        {[] {
             std::string s;
             for (int i = 0; i < 80; ++i) s += "\xC3\xA9";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 63; ++i) s += "\xC3\xA9";
             return s;
         }()},
        {std::string(126, 'a') + "\xE2\x82\xAC", std::string(126, 'a')},
        {std::string("ab\0cd", 5), "ab"},
        {"Icon \xFF", "Icon \xEF\xBF\xBD"},
        // Surrogates, first and last, are not characters: each byte becomes U+FFFD. U+D7FF just below stays.
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"Folder 100%d", "Folder 100%d"},
    };
    // Names are held to 127 bytes in the record and repaired to valid UTF-8. Plain ASCII is cut at
    // 127 bytes, a character that would cross the limit is dropped whole, an embedded NUL ends the
    // name ("ab\0cd" keeps "ab"), an invalid byte becomes the three bytes of U+FFFD, and a percent
    // sign stays plain text.
    for (const auto& c : cases) {
        content->setResourceName(c.name);
        EXPECT_EQ(content->resourceName(), c.expected);
        // Checks the engine's stored copy, not just the model's string, for every case.
        EXPECT_LE(std::string(IMResourceGroupName(content->groupId())).size(), 127u);
    }
}

TEST(BQResourceContent, NameFromTheRecordIsReadAsUtf8) {
    auto content = BQResourceContent::create();
    // The name goes straight into the record, bypassing setResourceName, so this shows that repair
    // also happens on reading.
    ASSERT_EQ(IMSetResourceGroupName(content->groupId(), "Caf\x8E"), 0);  // a legacy single-byte name
    EXPECT_EQ(content->resourceName(), "Caf\xEF\xBF\xBD");
}

TEST(BQResourceContent, ComparisonsForSorting) {
    IMResourceGroup* a = nullptr;
    IMResourceGroup* b = nullptr;
    // a is 16 x 32 in state 0, b is 32 x 16 in state 1, and big is the default 32 x 32 in state 0.
    ASSERT_EQ(IMAddResourceGroup(16, 32, 0, "", &a), 0);
    ASSERT_EQ(IMAddResourceGroup(32, 16, 1, "", &b), 0);
    auto tall = BQResourceContent::createWithGroupId(a);
    auto wide = BQResourceContent::createWithGroupId(b);
    auto big = BQResourceContent::create();
    // 16x32 and 32x16 compare equal although their names differ, and both sort before 32x32. The
    // results are exactly -1, 0 or 1.
    EXPECT_EQ(tall->compareResourceSizeName(*wide), 0);
    EXPECT_EQ(tall->compareResourceSizeName(*big), -1);
    EXPECT_EQ(big->compareResourceSizeName(*wide), 1);
    // States compare by number, so 0 comes before 1, and equal states give 0 whatever the size.
    EXPECT_EQ(tall->compareResourceStateName(*wide), -1);
    EXPECT_EQ(wide->compareResourceStateName(*tall), 1);
    EXPECT_EQ(tall->compareResourceStateName(*big), 0);
}

TEST(BQResourceContent, ContentForDepth) {
    auto content = BQResourceContent::create();
    EXPECT_EQ(content->contentForDepth(0), content->depth1bit());
    EXPECT_EQ(content->contentForDepth(1), content->depth4bit());
    EXPECT_EQ(content->contentForDepth(2), content->depth8bit());
    EXPECT_EQ(content->contentForDepth(3), content->depth32bit());
    // Indices outside 0 to 3, on either side, give no content rather than being clamped.
    EXPECT_FALSE(content->contentForDepth(4));
    EXPECT_FALSE(content->contentForDepth(-1));
}

TEST(BQResourceContent, DescriptionAndLogLines) {
    auto content = BQResourceContent::create();
    content->setResourceState(1);
    // The description holds the object's pointer, the record's pointer, the size name and the raw
    // state number in parentheses, here 1.
    const std::string expected = "<BQResourceContent: " + gw::platform::pointerText(content.get()) +
                                 " groupId = " + gw::platform::pointerText(content->groupId()) + " 32x32 (1)>";
    EXPECT_EQ(content->description(), expected);

    // Captures log lines while it lives; the expected list below fixes their order as the order of
    // the calls.
    LogCapture log;
    EXPECT_TRUE(content->commitEditing());
    content->discardEditing();
    EXPECT_TRUE(content->valueForKey("noSuchKey").isNone());
    // An unknown key inside a path is resolved by the depth content, which logs its own line with
    // different wording.
    EXPECT_TRUE(content->valueForKeyPath("depth8bit.noSuchKey").isNone());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"BQResourceContent: commitEditing: called",
                                                     "BQResourceContent: discardEditing: called",
                                                     "BQResourceContent: valueForUndefinedKey: called, key = noSuchKey",
                                                     "BQDepthContent: valueForUndefinedKey: key = noSuchKey"}));
}

TEST(BQResourceContent, SettersAnnounceTheirKeys) {
    auto content = BQResourceContent::create();
    std::vector<std::string> notices;
    // Registers one observer per key, each recording the key path of the change it receives.
    for (const char* key : {"resourceWidth", "resourceHeight", "resourceState", "resourceName"})
        content->addObserver(key, {.deliverNewValue = true},
                             [&](const gw::platform::KeyValueChange& change) { notices.push_back(change.keyPath); });
    content->setResourceWidth(16);
    content->setResourceHeight(16);
    // Direct setters and setValueForKey both notify, each exactly once, in call order.
    content->setValueForKey(gw::platform::Value(1), "resourceState");
    content->setValueForKey(gw::platform::Value("n"), "resourceName");
    EXPECT_EQ(notices, (std::vector<std::string>{"resourceWidth", "resourceHeight", "resourceState", "resourceName"}));
}

TEST(BQResourceContent, DepthKeysHoldTheDepthContents) {
    auto content = BQResourceContent::create();
    auto replacement = std::make_shared<BQDepthContent>();
    // A depth key accepts an object reference and replaces the depth content the object holds.
    content->setValueForKey(gw::platform::Value(gw::platform::ObjectRef(replacement)), "depth4bit");
    EXPECT_EQ(content->depth4bit(), replacement);
    EXPECT_EQ(content->valueForKey("depth4bit").toObject(), replacement);
    // A two-part key path walks from this object into its 32-bit depth content.
    EXPECT_EQ(content->valueForKeyPath("depth32bit.resourceDepthName").toString(), "32-bit");
}

}  // namespace

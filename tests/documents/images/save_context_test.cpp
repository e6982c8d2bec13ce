// One save's shared results: what the writers make inside a save context is
// byte for byte what each writes alone, also when colour tables change
// between the writers of one save, and the context keeps a result only while
// the slots it was made from stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/engine/IMColorTables.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "engine_groups.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "writer_environment.hpp"

namespace {

namespace fs = std::filesystem;
using gw::documents::CurrentSlotState;
using gw::documents::KeptForSave;
using gw::documents::SaveContext;
using gw::documents::SaveKey;
using gw::documents::WriteBMP;
using gw::documents::WriteGIF;
using gw::documents::WriteMacFolder;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacICNSMultiple;
using gw::documents::WriteMacResource;
using gw::documents::WriteTIFF;
using gw::documents::WriteTIFFMultiple;
using gw::documents::WriteWinICO;
using gw::documents::WriteWinICOMultiple;
using gw::testing::TemporaryFolder;

// Every palette slot of the document with the tables of the render mode, its images built again.
void SetTables(const BQResourceContentArray& document, std::int32_t renderMode, std::int32_t colorTable) {
    for (const auto& content : document) {
        for (std::int32_t depth = kIMDepth1Bit; depth <= kIMDepth8Bit; ++depth) {
            const auto slot = content->contentForDepth(depth);
            if (!IMResourceIsValid(content->groupId(), depth)) continue;
            slot->setRenderMode(renderMode, colorTable);
            slot->buildImagesWithThreshold(0.5f, 0);
        }
    }
}

// The writers of a save of every format, with three changes of tables inside it: the Mac and the
// Windows tables, an adaptive 8-bit table, then that table changed in place (the colour type
// stays the same).
void SaveEveryFormat(const fs::path& folder, const BQResourceContentArray& document,
                     gw::testing::WriterEnvironment& environment) {
    const std::string stem = (folder / "icon").string();
    SetTables(document, 0, 2);
    EXPECT_EQ(WriteMacResource(stem + ".rsrc", document), 0);
    EXPECT_EQ(WriteMacFolder(stem + " Folder", document), 0);
    EXPECT_EQ(WriteMacICNS(stem + ".icns", document), 0);
    EXPECT_EQ(WriteMacICNSMultiple(stem + "_%@%dx%d.icns", document), 0);
    SetTables(document, 1, 1);
    for (const bool compress : {false, true}) {
        environment.Set("WindowsCompressPNG", compress);
        environment.Set("WindowsSaveBoth", compress);
        const std::string name = stem + (compress ? "_both" : "");
        EXPECT_EQ(WriteWinICO(name + ".ico", document), 0);
        EXPECT_EQ(WriteWinICOMultiple(name + "_%dx%d.ico", document), 0);
    }
    EXPECT_EQ(WriteBMP(stem + "_%dx%d.bmp", document), 0);
    EXPECT_EQ(WriteTIFFMultiple(stem + "_%dx%d.tif", document), 0);
    EXPECT_EQ(WriteTIFF(stem + ".tiff", document), 0);
    SetTables(document, 1, 0);
    EXPECT_EQ(WriteGIF(stem + "_%dx%d.gif", document), 0);
    EXPECT_EQ(WriteWinICO(stem + "_adaptive.ico", document), 0);
    for (const auto& content : document) {
        std::uint8_t* table = IMResourceColors(content->groupId(), kIMDepth8Bit);
        if (table != nullptr) std::swap_ranges(table, table + 3, table + 3);  // the first two entries trade places
    }
    EXPECT_EQ(WriteGIF(stem + "_swapped_%dx%d.gif", document), 0);
    EXPECT_EQ(WriteWinICO(stem + "_swapped.ico", document), 0);
}

// Groups of both states, the open/drop group of 256 with the same artwork as the normal one (its
// largest element can be shared), the one of 512 with other artwork (it cannot).
BQResourceContentArray SampleDocument() {
    std::vector<std::uint8_t> otherArtwork = gw::testing::Artwork(512, 512);
    for (std::size_t i = 0; i < otherArtwork.size(); i += 4) otherArtwork[i] ^= 0x5a;
    return {gw::testing::MakeContent(16, 16, {0, 1, 2, 3}),
            gw::testing::MakeContent(32, 32, {0, 1, 2, 3}),
            gw::testing::MakeContent(32, 32, {1, 2, 3}, kIMStateOpenDrop),
            gw::testing::MakeContent(256, 256, {1, 2, 3}),
            gw::testing::MakeContent(256, 256, {3}, kIMStateOpenDrop),
            gw::testing::MakeContent(512, 512, {2, 3}),
            gw::testing::MakeContent(512, 512, {3}, kIMStateOpenDrop, &otherArtwork)};
}

TEST(SaveContext, WritersInOneSaveWriteWhatEachWritesAlone) {
    gw::testing::WriterEnvironment environment;
    environment.Set("MacIncludeOlderResources", true);
    environment.Set("WindowsAlphaThreshold", 0.5);
    const BQResourceContentArray document = SampleDocument();

    TemporaryFolder alone("gw-save-alone");
    SaveEveryFormat(alone.path(), document, environment);
    TemporaryFolder shared("gw-save-shared");
    {
        const SaveContext save;
        SaveEveryFormat(shared.path(), document, environment);
        EXPECT_GT(save.keptCount(), 0u);
    }
    EXPECT_EQ(SaveContext::Current(), nullptr);

    const auto expected = gw::testing::ReadFolderFiles(alone.path());
    const auto written = gw::testing::ReadFolderFiles(shared.path());
    ASSERT_GT(expected.size(), 20u);
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        const auto found = written.find(name);
        ASSERT_NE(found, written.end()) << name;
        EXPECT_TRUE(found->second == bytes) << name;
    }
}

// Results counted by how often they were made.
struct Counted {
    int made = 0;
};

std::shared_ptr<const int> KeepCounting(const SaveKey& key, Counted& counted) {
    return KeptForSave<int>(key, [&] { return std::make_shared<const int>(++counted.made); });
}

TEST(SaveContext, KeepsAResultWhileItsSlotsStayAsTheyWere) {
    const auto content = gw::testing::MakeContent(16, 16, {1, 2, 3});
    IMResourceGroup* group = content->groupId();
    auto key = [&](std::int32_t depth) { return SaveKey{"test", {7}, {CurrentSlotState(group, depth)}}; };
    Counted counted;

    // Without a context every call makes its own.
    EXPECT_EQ(*KeepCounting(key(2), counted), 1);
    EXPECT_EQ(*KeepCounting(key(2), counted), 2);

    const SaveContext save;
    ASSERT_EQ(SaveContext::Current(), &save);
    EXPECT_EQ(*KeepCounting(key(2), counted), 3);
    EXPECT_EQ(*KeepCounting(key(2), counted), 3);
    EXPECT_EQ(*KeepCounting(SaveKey{"test", {8}, {CurrentSlotState(group, 2)}}, counted), 4);  // other settings
    EXPECT_EQ(*KeepCounting(key(1), counted), 5);                                              // another slot

    // A table changed in place is another state of the slot: a new result, and the old one is gone.
    IMResourceColors(group, kIMDepth8Bit)[0] ^= 0xff;
    EXPECT_EQ(*KeepCounting(key(2), counted), 6);
    EXPECT_EQ(save.keptCount(), 2u);  // the new one and the 4-bit slot's
    IMResourceColors(group, kIMDepth8Bit)[0] ^= 0xff;
    EXPECT_EQ(*KeepCounting(key(2), counted), 7);
    EXPECT_EQ(*KeepCounting(key(1), counted), 5);

    // A failed result is not kept.
    int failures = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(KeptForSave<int>(SaveKey{"failing", {}, {CurrentSlotState(group, 3)}},
                                   [&] {
                                       ++failures;
                                       return std::shared_ptr<const int>();
                                   }),
                  nullptr);
    }
    EXPECT_EQ(failures, 2);

    // A context opened inside another is current until it ends; then the outer one is again.
    {
        const SaveContext inner;
        EXPECT_EQ(SaveContext::Current(), &inner);
        EXPECT_EQ(*KeepCounting(key(1), counted), 8);
    }
    EXPECT_EQ(SaveContext::Current(), &save);
    EXPECT_EQ(*KeepCounting(key(1), counted), 5);
}

}  // namespace

// Mac resource files and folder icons: the AppleDouble sidecars and resource
// forks read by the published layouts, and the custom-icon family inside
// them as an independent icns reader (icns2png of libicns) lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "external_tools.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "interop_document.hpp"
#include "mac_fork_reader.hpp"
#include "writer_session.hpp"

namespace gw::interop {
namespace {

namespace fs = std::filesystem;
using gw::documents::kCustomIconResource;
using gw::documents::WriteMacFolder;
using gw::documents::WriteMacResource;

// AppleDouble entry ids (2 resource fork, 9 Finder information) and Finder flag bits, which the
// tests read from bytes 8 and 9 of the Finder information as one big-endian word.
constexpr std::uint32_t kResourceForkEntry = 2;
constexpr std::uint32_t kFinderInfoEntry = 9;
constexpr std::uint16_t kHasCustomIcon = 0x0400;
constexpr std::uint16_t kIsInvisible = 0x4000;
constexpr std::uint16_t kHasBeenInited = 0x0100;

// Everything the tests inspect, written once into one temporary folder; each result starts at -1
// and must be 0 after its writer runs.
struct ForkFiles {
    gw::testing::TemporaryFolder folder{"gw-interop-fork"};
    BQResourceContentArray document;
    std::int32_t resourceResult = -1;
    std::int32_t folderResult = -1;
    std::int32_t existingResult = -1;
};

// The files are built on the first call and shared by every test for the rest of the process, so
// no test may change them. The session sets the Mac settings before any writer runs and reverts
// them when it goes out of scope at the return, after all three writes. existing.txt gets its data
// fork text before WriteMacResource runs on it, so the later test can see that text survive.
ForkFiles& Files() {
    static std::unique_ptr<ForkFiles> files;
    if (files) return *files;
    files = std::make_unique<ForkFiles>();
    WriterSession session;
    session.Set("MacIncludeOlderResources", true);
    session.Set("MacIncludeAppearanceManager", true);
    // Six square sizes in the normal state; the Mac tables must replace the slot images before
    // writing, as the save command does.
    AddGroups(files->document, {16, 32, 48, 128, 256, 512}, kIMStateNormal);
    UseMacTables(files->document);
    files->resourceResult = WriteMacResource((files->folder / "icon.rsrc").string(), files->document);
    files->folder.write("existing.txt", "data fork text");
    files->existingResult = WriteMacResource((files->folder / "existing.txt").string(), files->document);
    files->folderResult = WriteMacFolder((files->folder / "Folder").string(), files->document);
    return *files;
}

// One file that carries the custom-icon fork: its sidecar path relative to the folder, the type
// and creator expected in the first eight bytes of its Finder information, the flag bits that must
// all be set, and which write result must be 0 for the file to exist.
struct Carrier {
    const char* name;
    const char* sidecar;  // beside the file that carries the fork
    const char* fileType;
    const char* creator;
    std::uint16_t flagsSet;
    std::int32_t ForkFiles::*result;
};

// The folder icon's sidecar name ends in a carriage return character, exactly as written here.
const Carrier kCarriers[] = {
    {"ResourceFile", "._icon.rsrc", "RSRC", "Glwr", kHasCustomIcon, &ForkFiles::resourceResult},
    {"FolderIconFile", "Folder/._Icon\r", "icon", "MACS", kHasCustomIcon | kIsInvisible, &ForkFiles::folderResult},
};

class MacForkInterop : public ::testing::TestWithParam<Carrier> {
protected:
    void SetUp() override {
        // A failed write stops the test here, before any sidecar is read.
        ASSERT_EQ(Files().*GetParam().result, 0);
        auto entries = ReadAppleDouble(Files().folder / GetParam().sidecar);
        ASSERT_TRUE(entries.has_value()) << GetParam().sidecar << " is no AppleDouble file";
        entries_ = std::move(*entries);
    }

    // The first resource of TYPE whose id is kCustomIconResource, or null; the pointer stays valid
    // only while RESOURCES lives.
    const Resource* Find(const std::vector<Resource>& resources, const std::string& type) {
        const auto found = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
            return r.type == type && r.id == kCustomIconResource;
        });
        return found == resources.end() ? nullptr : &*found;
    }

    std::map<std::uint32_t, Bytes> entries_;
};

TEST_P(MacForkInterop, FinderInformationNamesTheFileAndItsCustomIcon) {
    // operator[] inserts an empty entry when the sidecar has no Finder information, which the size
    // check below then reports. Type is bytes 0 to 3, creator 4 to 7, flags 8 and 9.
    const Bytes& info = entries_[kFinderInfoEntry];
    ASSERT_GE(info.size(), 32u);
    EXPECT_EQ(std::string(info.begin(), info.begin() + 4), GetParam().fileType);
    EXPECT_EQ(std::string(info.begin() + 4, info.begin() + 8), GetParam().creator);
    // For example bytes 0x44 0x00 give flags 0x4400: custom icon and invisible set, inited clear.
    const std::uint16_t flags = static_cast<std::uint16_t>(info[8] << 8 | info[9]);
    EXPECT_EQ(flags & GetParam().flagsSet, GetParam().flagsSet) << std::hex << flags;
    EXPECT_EQ(flags & kHasBeenInited, 0) << std::hex << flags;
}

TEST_P(MacForkInterop, CustomIconFamilyIsReadByAnIndependentIcnsReader) {
    // Without the program the test is skipped, not failed.
    const auto tool = FindProgram("icns2png");
    if (!tool) GTEST_SKIP() << "icns2png (Debian package icnsutils) is not installed";
    const auto resources = ReadResourceFork(entries_[kResourceForkEntry]);
    ASSERT_TRUE(resources.has_value()) << "the resource fork does not follow the published layout";
    const Resource* icns = Find(*resources, "icns");
    ASSERT_NE(icns, nullptr) << "no 'icns' resource of the custom-icon id";
    // The family file is named after the carrier so the two carriers never overwrite each other's
    // copy.
    const fs::path family = Files().folder / (std::string(GetParam().name) + ".icns");
    Files().folder.write(family.filename().string(), icns->data);
    // "-l" makes the tool list the family's elements; each expected type and size must appear in
    // that listing.
    const auto run = RunProgram(*tool, {"-l", family.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    for (const char* listed :
         {"'ics#' 16x16", "'is32' 16x16", "'s8mk' 16x16", "'ICN#' 32x32", "'icl8' 32x32", "'il32' 32x32",
          "'ich#' 48x48", "'ih32' 48x48", "'it32' 128x128", "'t8mk' 128x128", "'ic08' 256x256", "'ic09' 512x512"}) {
        EXPECT_NE(run.output.find(listed), std::string::npos) << listed << "\n" << run.output;
    }
}

// Each classic resource must be byte for byte the element of the same type inside the 'icns'
// family, so both views show the same icon.
TEST_P(MacForkInterop, ClassicIconsAreTheFamilysElements) {
    const auto resources = ReadResourceFork(entries_[kResourceForkEntry]);
    ASSERT_TRUE(resources.has_value()) << "the resource fork does not follow the published layout";
    const Resource* icns = Find(*resources, "icns");
    ASSERT_NE(icns, nullptr);
    const auto elements = ReadIconFamily(icns->data);
    ASSERT_TRUE(elements.has_value()) << "the 'icns' resource is no icon family";
    for (const char* type : {"ICN#", "icl4", "icl8", "ics#", "ics4", "ics8", "il32", "l8mk", "is32", "s8mk"}) {
        const Resource* classic = Find(*resources, type);
        ASSERT_NE(classic, nullptr) << "no classic '" << type << "' resource";
        ASSERT_TRUE(elements->count(type)) << type;
        EXPECT_EQ(classic->data, elements->at(type)) << type;
    }
}

// Test names come from each carrier's name.
INSTANTIATE_TEST_SUITE_P(ForkCarriers, MacForkInterop, ::testing::ValuesIn(kCarriers),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder's flags, and an existing file's, live in the sidecar beside it.
struct FlaggedItem {
    const char* name;
    const char* sidecar;
    // The write whose result must be 0 before its sidecar is read.
    std::int32_t ForkFiles::*result;
};

// Each item is an object whose own sidecar, not a carried fork, must hold the custom-icon flag.
class MacCustomIconFlag : public ::testing::TestWithParam<FlaggedItem> {};

TEST_P(MacCustomIconFlag, IsSetInTheSidecar) {
    ASSERT_EQ(Files().*GetParam().result, 0);
    const auto entries = ReadAppleDouble(Files().folder / GetParam().sidecar);
    ASSERT_TRUE(entries.has_value()) << GetParam().sidecar << " is no AppleDouble file";
    const auto info = entries->find(kFinderInfoEntry);
    ASSERT_NE(info, entries->end());
    ASSERT_GE(info->second.size(), 32u);
    // Shift binds tighter than &, so this tests the custom-icon bit in the high byte of the
    // big-endian flags word.
    EXPECT_TRUE(info->second[8] << 8 & kHasCustomIcon);
}

// The folder's sidecar sits beside the folder itself; the existing file's sidecar sits beside that
// file.
INSTANTIATE_TEST_SUITE_P(FlaggedItems, MacCustomIconFlag,
                         ::testing::Values(FlaggedItem{"Folder", "._Folder", &ForkFiles::folderResult},
                                           FlaggedItem{"ExistingFile", "._existing.txt", &ForkFiles::existingResult}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing a resource fork to an existing file must leave its data fork text as it was.
TEST(MacResourceInterop, ExistingFileKeepsItsDataFork) {
    ASSERT_EQ(Files().existingResult, 0);
    EXPECT_EQ(gw::testing::ReadFileText(Files().folder / "existing.txt"), "data fork text");
}

}  // namespace
}  // namespace gw::interop

/*
 * Exercises the Mac resource writers and readers inside a scratch folder that MacFilesEnvironment
 * provides. Results are checked through the platform layer's own fork, Finder information and
 * AppleDouble sidecar functions, not through the writers under test. Each test builds icon groups
 * with Group, writes them with WriteMacResource or WriteMacFolder, and then reads back the data
 * fork, the list of resources or the Finder flags. The settings MacIncludeOlderResources and
 * MacIncludeAppearanceManager live in the environment and choose which classic resources a write
 * adds, so they must be set before the write they should affect. Other tests cover failure codes
 * and what a failed write leaves behind, reading back an icon from the icon provider when no
 * custom icon is stored, and waiting on a SidecarLock that another saver holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>

#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/platform/mac/apple_double.hpp"
#include "glyphwright/platform/mac/file_manager.hpp"
#include "glyphwright/platform/mac/icon_provider.hpp"
#include "glyphwright/platform/mac/resource_file.hpp"
#include "glyphwright/platform/mac/sidecar_lock.hpp"
#include "glyphwright/testing/file_size_limit.hpp"
#include "mac_test_document.hpp"

namespace gw::documents {
namespace {

namespace fs = std::filesystem;
using gw::mactest::Group;
using gw::platform::mac::FourCC;

class ResourceFilesTest : public ::testing::Test {
protected:
    // Returns the whole data fork as a string. A path that cannot be opened gives an empty string,
    // because the failed stream yields no characters.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The resource types and ids of the file's fork.
    static std::vector<std::pair<std::uint32_t, std::int16_t>> Resources(const fs::path& path) {
        // Any read or parse failure returns an empty list. A missing or damaged fork therefore
        // compares equal to a fork with no resources.
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<std::uint32_t, std::int16_t>> list;
        if (gw::platform::mac::ReadResourceFork(path, &bytes) != gw::platform::mac::noErr) return list;
        auto fork = gw::platform::mac::ResourceFork::Parse(bytes);
        if (!fork) return list;
        // Pairs keep the order Resources() gives them, and the tests compare against ordered
        // lists.
        for (const auto& resource : fork->Resources()) list.emplace_back(resource.type, resource.id);
        return list;
    }
    // If the Finder information cannot be read, this records a test failure without stopping the
    // test, and then returns whatever flags info holds at that point.
    static std::uint16_t Flags(const fs::path& path) {
        gw::platform::mac::FinderInfo info;
        EXPECT_EQ(gw::platform::mac::GetFinderInfo(path, &info), gw::platform::mac::noErr);
        return info.flags();
    }
    // The scratch folder and its settings. gtest builds a new fixture for each test, so each test
    // starts from its own environment.
    gw::mactest::MacFilesEnvironment environment;
};

TEST_F(ResourceFilesTest, ResourceFileKeepsTheDataForkAndGetsTheCustomIcon) {
    const auto path = environment.Path("notes.txt");
    std::ofstream(path) << "text that stays";
    // An earlier Finder initialised the file.
    gw::platform::mac::FinderInfo info;
    // kHasBeenInited is set before the write so the flag check below can show that the write
    // leaves only kHasCustomIcon set.
    info.setFlags(gw::platform::mac::kHasBeenInited);
    ASSERT_EQ(gw::platform::mac::SetFinderInfo(path, info), gw::platform::mac::noErr);

    // Both writers return 0 on success, and every test compares against that value.
    ASSERT_EQ(WriteMacResource(path, {Group(32, 32, 0, {0, 3})}), 0);
    EXPECT_EQ(Read(path), "text that stays");
    // With the environment's default settings, only the icns family appears, at id -16455.
    EXPECT_EQ(Resources(path), (std::vector<std::pair<std::uint32_t, std::int16_t>>{{FourCC("icns"), -16455}}));
    EXPECT_EQ(Flags(path), gw::platform::mac::kHasCustomIcon);

    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(gw::platform::mac::ReadResourceFork(path, &bytes), gw::platform::mac::noErr);
    const auto fork = gw::platform::mac::ResourceFork::Parse(bytes);
    ASSERT_TRUE(fork.has_value());
    const auto* icns = fork->Find(FourCC("icns"), -16455);
    ASSERT_NE(icns, nullptr);
    // The icns resource carries kCustomIconResourceName as its name, and its data must parse back
    // as an icon family.
    EXPECT_EQ(icns->name, std::string(kCustomIconResourceName));
    EXPECT_TRUE(gw::platform::mac::IconFamily::Parse(icns->data).has_value());
}

TEST_F(ResourceFilesTest, NewResourceFileGetsTypeAndCreator) {
    const auto path = environment.Path("icon.rsrc");
    ASSERT_EQ(WriteMacResource(path, {Group(16, 16, 0, {3})}), 0);
    // A new path gets an empty data fork. The icon lives only in the resource fork, and the file
    // is typed RSRC with resourceFileCreator as its creator.
    EXPECT_EQ(fs::file_size(path), 0u);
    gw::platform::mac::FinderInfo info;
    ASSERT_EQ(gw::platform::mac::GetFinderInfo(path, &info), gw::platform::mac::noErr);
    EXPECT_EQ(info.fileType(), FourCC("RSRC"));
    EXPECT_EQ(info.fileCreator(), resourceFileCreator);
}

TEST_F(ResourceFilesTest, OlderAndAppearanceSettingsAddClassicIcons) {
    using List = std::vector<std::pair<std::uint32_t, std::int16_t>>;
    const List older = {{FourCC("icns"), -16455}, {FourCC("ICN#"), -16455}, {FourCC("icl4"), -16455},
                        {FourCC("icl8"), -16455}, {FourCC("ics#"), -16455}, {FourCC("ics4"), -16455},
                        {FourCC("ics8"), -16455}};
    List appearance = {{FourCC("icns"), -16455}, {FourCC("ICN#"), -16455}, {FourCC("icl4"), -16455},
                       {FourCC("icl8"), -16455}, {FourCC("il32"), -16455}, {FourCC("l8mk"), -16455},
                       {FourCC("ics#"), -16455}, {FourCC("ics4"), -16455}, {FourCC("ics8"), -16455},
                       {FourCC("is32"), -16455}, {FourCC("s8mk"), -16455}};
    struct Case {
        bool older, appearance;
        List expected;
    };
    // The older setting alone adds ICN#, icl4, icl8, ics#, ics4 and ics8. The appearance setting
    // also adds il32, l8mk, is32 and s8mk. With both settings on, the result equals the appearance
    // list.
    const Case cases[] = {{true, false, older}, {false, true, appearance}, {true, true, appearance}};
    int index = 0;
    for (const auto& c : cases) {
        environment.SetBool("MacIncludeOlderResources", c.older);
        environment.SetBool("MacIncludeAppearanceManager", c.appearance);
        // Each case gets a fresh path, so resources kept from an earlier case cannot leak into the
        // comparison.
        const auto path = environment.Path("classic" + std::to_string(index++));
        // A 32 by 32 group and a 16 by 16 group, each filling slots 0 to 3, so every listed type
        // has something to be built from.
        ASSERT_EQ(WriteMacResource(path, {Group(32, 32, 0, {0, 1, 2, 3}), Group(16, 16, 0, {0, 1, 2, 3})}), 0);
        EXPECT_EQ(Resources(path), c.expected) << "older " << c.older << ", appearance " << c.appearance;
    }
}

TEST_F(ResourceFilesTest, FolderIconLivesInTheInvisibleIconFile) {
    const auto folder = environment.Path("Project");
    ASSERT_EQ(WriteMacFolder(folder, {Group(32, 32, 0, {3})}), 0);
    ASSERT_TRUE(fs::is_directory(folder));
    // A folder's icon goes into a file inside the folder named Icon followed by a carriage return.
    // That file's data fork stays empty, and it is flagged both custom-icon and invisible.
    const auto iconFile = fs::path(folder) / "Icon\r";
    ASSERT_TRUE(fs::exists(iconFile));
    EXPECT_EQ(fs::file_size(iconFile), 0u);
    gw::platform::mac::FinderInfo info;
    ASSERT_EQ(gw::platform::mac::GetFinderInfo(iconFile, &info), gw::platform::mac::noErr);
    EXPECT_EQ(info.fileType(), FourCC("icon"));
    EXPECT_EQ(info.fileCreator(), FourCC("MACS"));
    EXPECT_EQ(info.flags(), gw::platform::mac::kHasCustomIcon | gw::platform::mac::kIsInvisible);
    // The folder's own custom-icon flag is kept in ._Project beside the folder, in the parent
    // folder.
    EXPECT_TRUE(fs::exists(environment.folder / "._Project"));
    EXPECT_EQ(Flags(folder), gw::platform::mac::kHasCustomIcon);
    EXPECT_EQ(Resources(iconFile).size(), 1u);

    std::ofstream(environment.Path("plain")) << "x";
    // An existing plain file is refused with kMacErrNotFolder. A path whose parents a/b do not
    // exist gives kMacErrNoFile.
    EXPECT_EQ(WriteMacFolder(environment.Path("plain"), {Group(32, 32, 0, {3})}), kMacErrNotFolder);
    EXPECT_EQ(WriteMacFolder(environment.Path("a/b/c"), {Group(32, 32, 0, {3})}), kMacErrNoFile);
}

// A folder that cannot be marked as having a custom icon shows none: the
// write fails with the flag call's error and takes back what it made. The
// folder's sidecar carries more than its Finder information, so rewriting it
// crosses a file size limit that the icon file's sidecar stays under.
TEST_F(ResourceFilesTest, AFolderFlagThatCannotBeSetFailsTheWriteAndLeavesNothingNew) {
    const auto folder = environment.Path("Shelf");
    const fs::path sidecar = environment.folder / "._Shelf";
    gw::platform::mac::AppleDouble existing;
    // The Finder information entry is 32 + 65536 bytes of 0x11, which is already twice the
    // 32768-byte limit set below. Rewriting this sidecar must therefore fail, while a new icon
    // file's small sidecar can still be written.
    existing.Set(gw::platform::mac::kAppleDoubleFinderInfo, std::vector<std::uint8_t>(32 + 64 * 1024, 0x11));
    const std::vector<std::uint8_t> sidecarBytes = existing.Bytes();
    std::ofstream(sidecar, std::ios::binary)
        .write(reinterpret_cast<const char*>(sidecarBytes.data()), static_cast<std::streamsize>(sidecarBytes.size()));
    std::int32_t result = 0;
    {
        // The limit lasts only for this block, so the checks below read files without it. Where no
        // such limit can be set, the test is skipped.
        const gw::testing::ScopedFileSizeLimit limit(32 * 1024);
        if (!limit.active()) GTEST_SKIP() << "no file size limit here";
        result = WriteMacFolder(folder, {Group(16, 16, 0, {3})});
    }
    EXPECT_EQ(result, -36);  // ioErr: the sidecar could not grow past the limit
    // Undoing the write removes the folder it created and leaves the sidecar byte for byte as it
    // was.
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(Read(sidecar), std::string(sidecarBytes.begin(), sidecarBytes.end()));
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(environment.folder))
        if (entry.path().filename() != "config") left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"._Shelf"});
}

// The custom-icon and invisible flags are set by every write, never toggled.
TEST_F(ResourceFilesTest, WritingTwiceKeepsTheFlagsSet) {
    const auto file = environment.Path("twice.rsrc");
    const auto folder = environment.Path("Twice Flagged");
    for (int write = 1; write <= 2; ++write) {
        SCOPED_TRACE(::testing::Message() << "write " << write);
        ASSERT_EQ(WriteMacResource(file, {Group(16, 16, 0, {3})}), 0);
        ASSERT_EQ(WriteMacFolder(folder, {Group(16, 16, 0, {3})}), 0);
        // 0x0400 and 0x4000 are the bits that other tests name kHasCustomIcon and kIsInvisible. If
        // a write toggled them, the second pass would read them as clear.
        EXPECT_EQ(Flags(file), 0x0400);
        EXPECT_EQ(Flags(fs::path(folder) / "Icon\r"), 0x0400 | 0x4000);
        EXPECT_EQ(Flags(folder), 0x0400);
    }
}

TEST_F(ResourceFilesTest, SecondFolderWriteReplacesWhatItProducesAndKeepsTheRest) {
    const auto folder = environment.Path("Twice");
    environment.SetBool("MacIncludeAppearanceManager", true);
    // The first write has both sizes and the appearance types. The second write has only the 32 by
    // 32 group and uses the older setting instead.
    ASSERT_EQ(WriteMacFolder(folder, {Group(32, 32, 0, {0, 3}), Group(16, 16, 0, {0, 3})}), 0);
    environment.SetBool("MacIncludeAppearanceManager", false);
    environment.SetBool("MacIncludeOlderResources", true);
    ASSERT_EQ(WriteMacFolder(folder, {Group(32, 32, 0, {0, 3})}), 0);
    const auto iconFile = fs::path(folder) / "Icon\r";
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(gw::platform::mac::ReadResourceFork(iconFile, &bytes), gw::platform::mac::noErr);
    auto fork = gw::platform::mac::ResourceFork::Parse(bytes);
    ASSERT_TRUE(fork.has_value());
    // The new family has no 16 x 16 group; the first write's 16 x 16 icons stay.
    auto family = gw::platform::mac::IconFamily::Parse(fork->Find(FourCC("icns"), -16455)->data);
    ASSERT_TRUE(family.has_value());
    // The new icns family has no is32, yet the fork still holds the is32 and ics# from the first
    // write. A write replaces only the types it produces.
    EXPECT_EQ(family->Find(FourCC("is32")), nullptr);
    EXPECT_NE(fork->Find(FourCC("is32"), -16455), nullptr);
    EXPECT_NE(fork->Find(FourCC("ics#"), -16455), nullptr);
    // ICN# is produced by both writes, and it now matches the new family's entry, which shows the
    // old one was replaced.
    EXPECT_EQ(fork->Find(FourCC("ICN#"), -16455)->data, family->Find(FourCC("ICN#"))->data);
}

TEST_F(ResourceFilesTest, ResourceFileAndFolderRoundTrip) {
    const auto file = environment.Path("round.rsrc");
    const auto folder = environment.Path("RoundFolder");
    // The second group has state 1 and only slot 3, and the readers must give back both the state
    // and the pixels.
    BQResourceContentArray document = {Group(32, 32, 0, {0, 2, 3}), Group(16, 16, 1, {3})};
    ASSERT_EQ(WriteMacResource(file, document), 0);
    ASSERT_EQ(WriteMacFolder(folder, document), 0);
    // Both readers take the same arguments, so one loop checks the file and the folder.
    for (const auto& [name, reader] : {std::pair{file, &ReadMacResource}, std::pair{folder, &ReadMacFolder}}) {
        BQResourceContentArray read;
        bool changed = false;
        ASSERT_EQ(reader(name, read, &changed), 0) << name;
        // A successful read sets changed to true.
        EXPECT_TRUE(changed);
        ASSERT_EQ(read.size(), 2u) << name;
        EXPECT_EQ(read[0]->resourceWidth(), 32);
        // The first group was written with slot 2, so its 8-bit depth reads back as valid.
        EXPECT_EQ(read[0]->depth8bit()->resourceIsValid(), 1);
        EXPECT_EQ(read[1]->resourceState(), 1);
        EXPECT_EQ(gw::mactest::SlotPixels(*read[1], 3), gw::mactest::SlotPixels(*document[1], 3)) << name;
    }
}

TEST_F(ResourceFilesTest, DamagedSidecarReadsAsEmptyAndIsReplacedByAWrite) {
    const auto path = environment.Path("damaged-sidecar.txt");
    std::ofstream(path) << "text";
    // The sidecar holds plain text instead of AppleDouble data. Reading it then gives zero flags
    // and eofErr, as if there were no sidecar at all.
    std::ofstream(environment.Path("._damaged-sidecar.txt")) << "not an AppleDouble file at all";
    gw::platform::mac::FinderInfo info;
    ASSERT_EQ(gw::platform::mac::GetFinderInfo(path, &info), gw::platform::mac::noErr);
    EXPECT_EQ(info.flags(), 0);
    std::vector<std::uint8_t> fork;
    EXPECT_EQ(gw::platform::mac::ReadResourceFork(path, &fork), gw::platform::mac::eofErr);

    // The write replaces the unreadable sidecar and leaves the data fork alone.
    ASSERT_EQ(WriteMacResource(path, {Group(16, 16, 0, {3})}), 0);
    EXPECT_EQ(Read(path), "text");
    EXPECT_EQ(Resources(path).size(), 1u);
    EXPECT_EQ(Flags(path), gw::platform::mac::kHasCustomIcon);
}

TEST_F(ResourceFilesTest, ForksThatCannotBeCreatedOrOpenedEndTheWriteAndStayAsTheyWere) {
    const auto damaged = environment.Path("damaged-fork.txt");
    std::ofstream(damaged) << "text";
    const std::vector<std::uint8_t> garbage(64, 0xEE);
    // 64 bytes of 0xEE are stored as a resource fork that cannot be parsed, so a write to this
    // file stops with kMacErrOpenRes.
    ASSERT_EQ(gw::platform::mac::WriteResourceFork(damaged, garbage), gw::platform::mac::noErr);
    const auto sidecarBefore = Read(environment.Path("._damaged-fork.txt"));
    const auto unreadable = environment.Path("unreadable-sidecar.txt");
    std::ofstream(unreadable) << "text";
    // A directory stands where the sidecar file should be, so the sidecar can neither be read nor
    // created.
    fs::create_directories(environment.Path("._unreadable-sidecar.txt"));
    const auto folder = environment.Path("A Folder");
    fs::create_directories(folder);

    struct Case {
        const char* name;
        std::string path;
        std::int32_t result;
    };
    const Case cases[] = {
        {"damaged fork", damaged, kMacErrOpenRes},
        {"sidecar that cannot be read", unreadable, kMacErrCreateRes},
        {"a folder, which has no resource fork", folder, kMacErrCreateRes},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteMacResource(c.path, {Group(16, 16, 0, {3})}), c.result) << c.name;
        // A folder has no data fork to compare.
        if (!fs::is_directory(c.path)) {
            EXPECT_EQ(Read(c.path), "text") << c.name;
        }
    }
    // None of the failed writes may create or change a sidecar. The folder gains none, the damaged
    // fork's sidecar keeps its bytes, and the blocking directory stays.
    EXPECT_FALSE(fs::exists(environment.Path("._A Folder"))) << "the folder's Finder information is not touched";
    EXPECT_EQ(Read(environment.Path("._damaged-fork.txt")), sidecarBefore);
    EXPECT_TRUE(fs::is_directory(environment.Path("._unreadable-sidecar.txt")));
}

TEST_F(ResourceFilesTest, ChangeFDFlagsSetsAndClearsBitsOfFilesAndFolders) {
    const auto file = environment.Path("flags.txt");
    std::ofstream(file) << "data";
    const auto folder = environment.folder / "Flagged";
    fs::create_directories(folder);
    gw::platform::mac::FSSpec fileSpec;
    // MakeFSSpec gives the volume, parent id and name that ChangeFDFlags takes. The folder further
    // down is addressed by its own directory id instead.
    ASSERT_EQ(gw::platform::mac::MakeFSSpec(file, &fileSpec), gw::platform::mac::noErr);
    const std::int32_t folderId = gw::platform::mac::DirectoryIdForPath(folder);

    ASSERT_EQ(FSpSetHasCustomIcon(fileSpec), 0);
    ASSERT_EQ(FSpSetIsInvisible(fileSpec), 0);
    EXPECT_EQ(Flags(file), gw::platform::mac::kHasCustomIcon | gw::platform::mac::kIsInvisible);
    // Passing false clears only the given bits, so kHasCustomIcon survives and the data fork is
    // unaffected.
    ASSERT_EQ(ChangeFDFlags(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, false, gw::platform::mac::kIsInvisible),
              0);
    EXPECT_EQ(Flags(file), gw::platform::mac::kHasCustomIcon);
    EXPECT_EQ(Read(file), "data");

    // The folder itself: its own id and no name; the flags land in its parent's sidecar.
    ASSERT_EQ(
        ChangeFDFlags(gw::platform::mac::kLocalVolume, folderId, "", true, gw::platform::mac::kHasCustomIcon | 0x0001),
        0);
    // 0x0001 was set together with the custom-icon bit and is cleared on its own here, which
    // leaves only kHasCustomIcon.
    ASSERT_EQ(ChangeFDFlags(gw::platform::mac::kLocalVolume, folderId, "", false, 0x0001), 0);
    EXPECT_EQ(Flags(folder), gw::platform::mac::kHasCustomIcon);
    // A folder's flags go to ._Flagged beside it, never to a ._ file inside it.
    EXPECT_TRUE(fs::exists(environment.folder / "._Flagged"));
    EXPECT_FALSE(fs::exists(folder / "._"));

    // A name that does not exist in the folder gives fnfErr.
    EXPECT_EQ(ChangeFDFlags(gw::platform::mac::kLocalVolume, folderId, "missing", true, 1), gw::platform::mac::fnfErr);
}

TEST_F(ResourceFilesTest, ReadersFallBackToTheFinderIcon) {
    const auto plain = environment.Path("plain.txt");
    std::ofstream(plain) << "no fork";
    const auto damaged = environment.Path("damaged");
    // An empty data fork paired with a 64-byte resource fork that cannot be parsed.
    std::ofstream(damaged) << "";
    ASSERT_EQ(gw::platform::mac::WriteResourceFork(damaged, std::vector<std::uint8_t>(64, 0xEE)),
              gw::platform::mac::noErr);
    const auto folder = environment.Path("NoIcon");
    fs::create_directories(folder);
    const auto otherResources = environment.Path("other-resources");
    std::ofstream(otherResources) << "";
    {
        gw::platform::mac::ResourceFork fork;
        // A valid fork that holds an ICN# at id -16455 but no icns, which is not the custom icon
        // the readers look for.
        fork.Add({FourCC("ICN#"), -16455, std::nullopt, 0, std::vector<std::uint8_t>(256, 0xFF)});
        ASSERT_EQ(gw::platform::mac::WriteResourceFork(otherResources, *fork.Bytes()), gw::platform::mac::noErr);
    }

    struct Case {
        const char* name;
        std::string path;
        bool folderReader;
        std::int32_t result;
    };
    const Case cases[] = {
        {"file without a fork", plain, false, 0},
        {"damaged fork", damaged, false, 0},
        {"fork without the custom icon", otherResources, false, 0},
        {"folder without Icon\\r", folder, true, 0},
        {"missing file", environment.Path("absent"), false, kMacErrNoFile},
        {"missing folder", environment.Path("absent-folder"), true, kMacErrNoFile},
    };
    for (const auto& c : cases) {
        BQResourceContentArray read;
        bool changed = false;
        const auto result =
            c.folderReader ? ReadMacFolder(c.path, read, &changed) : ReadMacResource(c.path, read, &changed);
        EXPECT_EQ(result, c.result) << c.name;
        // A successful read always fills the array, and a failed read leaves it empty.
        EXPECT_EQ(read.empty(), c.result != 0) << c.name;
        if (c.result == 0) {
            // The generic Finder icon's sizes, not what the fork held.
            std::vector<std::int32_t> sizes;
            for (const auto& content : read) sizes.push_back(content->resourceWidth());
            // The sizes are 256, 128, 48, 32 and 16 in that order, whatever the fork held. This is
            // how the icon from the provider is told apart from a stored icon.
            EXPECT_EQ(sizes, (std::vector<std::int32_t>{256, 128, 48, 32, 16})) << c.name;
        }
    }

    // Without a Finder icon the readers give -1020.
    class NoIcons final : public gw::platform::mac::IconProvider {
    public:
        // Returning no pixels makes every fallback to the provider fail.
        std::vector<gw::platform::mac::RgbaPixels> IconForPath(const std::string&) override { return {}; }
    };
    // The provider is process-wide, so it is set back to nullptr before the test ends.
    gw::platform::mac::SetIconProvider(std::make_shared<NoIcons>());
    BQResourceContentArray read;
    bool changed = true;
    EXPECT_EQ(ReadMacResource(plain, read, &changed), kMacErrIconRef);
    // changed starts as true and must be set to false when the read fails.
    EXPECT_FALSE(changed);
    EXPECT_EQ(ReadMacFolder(folder, read, &changed), kMacErrIconRef);
    // The same array is reused, and it must still be empty after the folder reader fails.
    EXPECT_TRUE(read.empty());
    gw::platform::mac::SetIconProvider(nullptr);
}

// Another saver is half-way through the same file: it has made the empty file
// and, having read the sidecar before our fork was in it, is about to write
// its Finder information back. Our write waits for it instead of having its
// fork dropped (or opening a file the other one removes again).
TEST_F(ResourceFilesTest, AWriteWaitsForAnotherSaverOfTheSameFile) {
    struct Case {
        const char* name;
        std::function<std::int32_t(const std::string&)> write;
        std::string locked;    // the item whose sidecar folder the other saver holds
        fs::path madeByOther;  // the empty file the other saver has made
        std::uint16_t flags;
    };
    const std::string file = environment.Path("shared.rsrc");
    const std::string folder = environment.Path("Shared Folder");
    fs::create_directory(folder);  // the other saver made it
    const BQResourceContentArray document = {Group(16, 16, 0, {3})};
    const Case cases[] = {
        {"resource file", [&](const std::string& p) { return WriteMacResource(p, document); }, file, file,
         gw::platform::mac::kHasCustomIcon},
        {"folder icon", [&](const std::string& p) { return WriteMacFolder(p, document); }, folder,
         fs::path(folder) / "Icon\r", gw::platform::mac::kHasCustomIcon | gw::platform::mac::kIsInvisible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock is held in an optional so it can be released part-way through with reset().
        std::optional<gw::platform::mac::SidecarLock> other(std::in_place, c.locked);
        ASSERT_TRUE(other->Holds());
        // Creating the empty file plays the other saver's first step.
        std::ofstream(c.madeByOther).flush();
        // Our write runs on another thread because it blocks until the other saver's lock is
        // released.
        auto ours = std::async(std::launch::async, c.write, c.locked);
        // No result after 300 ms shows that the write is waiting on the lock.
        EXPECT_EQ(ours.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        gw::platform::mac::FinderInfo stale;  // what the other saver read: no fork yet
        stale.setFileType(FourCC("rsrc"));
        // Finder information with type rsrc and no flags is written while the lock is still held.
        // The checks after the write show that ours came afterwards.
        EXPECT_EQ(gw::platform::mac::SetFinderInfo(c.madeByOther, stale), gw::platform::mac::noErr);
        // Releasing the lock lets our write go on.
        other.reset();
        EXPECT_EQ(ours.get(), 0);
        EXPECT_EQ(Resources(c.madeByOther),
                  (std::vector<std::pair<std::uint32_t, std::int16_t>>{{FourCC("icns"), -16455}}));
        EXPECT_EQ(Flags(c.madeByOther), c.flags);

        // A thread that holds the folder already writes without waiting for itself.
        const gw::platform::mac::SidecarLock held(c.locked);
        // This call runs on the test thread itself, which holds the lock through held until the
        // end of the loop body.
        EXPECT_EQ(c.write(c.locked), 0);
    }
}

}  // namespace
}  // namespace gw::documents

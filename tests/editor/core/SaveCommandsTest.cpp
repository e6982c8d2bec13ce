/*
 * Tests the save and open commands of the editor core against real files in a temporary folder.
 * `prepareSave` refuses documents with nothing built or with duplicates and otherwise proposes a
 * name and folder. `saveIconSheetEnded` writes one or more files per ticked format, chooses or
 * creates an output folder, raises alerts, logs failures, and updates the stored base name and
 * file counter; its `SaveFunctions` argument lets a test replace the colour-table pass.
 * `openIconSheetEnded` reads a file of any supported kind into a `ResourceArrayController` and
 * records what it asks of the window, in order. Every test shares the one settings store and reads
 * back the alerts and log lines collected by the environment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/editor/core/PanelFolder.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/core/SaveCommands.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/EditorCoreTestSupport.hpp"
#include "support/RecordingWindowRefresh.hpp"

namespace gw::editor {
namespace {

namespace fs = std::filesystem;
using gw::documents::WriteMacFolder;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacResource;
using gw::documents::WriteWinICO;
using test::builtGroup;
using test::makeGroup;
using test::SlotSpec;
using testing::RecordingWindowRefresh;

// Every helper and command here reads and writes this one shared store, so each test sets the keys
// it relies on.
platform::Settings& settings() { return platform::Settings::shared(); }

// The names in a folder, sorted.
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    // A set makes the comparison independent of the order in which the directory is iterated.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The console lines of the save command itself (the writers log their own).
std::vector<std::string> saveLines(const std::vector<std::string>& lines) {
    std::vector<std::string> ours;
    for (const auto& line : lines)
        if (line.rfind("MainController: ", 0) == 0) ours.push_back(line);
    return ours;
}

class SaveCommandsTest : public ::testing::Test {
protected:
    // Every format is cleared first, so only the listed keys end up ticked, whatever an earlier
    // test left set.
    void tick(std::initializer_list<const char*> keys) {
        setAllSaveFormats(settings(), false);
        for (const char* key : keys) environment.set(key, true);
    }

    // Alerts and log lines are read back from `environment`. `folder` is a fresh directory for the
    // files each test writes.
    test::EditorCoreEnvironment environment;
    gw::testing::TemporaryFolder folder{"gw-save"};
};

TEST_F(SaveCommandsTest, NoBuiltImageAndDuplicatesAreRefusedBeforeThePanel) {
    // An empty document and a group whose only slot is not built both answer `SaveNoContent`. The
    // last case has two 32x32 groups that share the depth the alert names 32-bit, so it is refused
    // as a duplicate.
    EXPECT_FALSE(prepareSave({}, nullptr, settings()));
    EXPECT_FALSE(prepareSave({makeGroup(32, 32, 0, {SlotSpec{3, {}, 0, 0, false}})}, nullptr, settings()));
    EXPECT_FALSE(prepareSave({builtGroup(32, 32, {3}), builtGroup(16, 16, {2}), builtGroup(32, 32, {2, 3})}, nullptr,
                             settings()));
    EXPECT_EQ(environment.alerts(), (std::vector<std::string>{"SaveNoContent[]", "SaveNoContent[]",
                                                              "SaveContainsDuplicates[32,32,Normal,32-bit]"}));
}

TEST_F(SaveCommandsTest, DuplicatesNeedTheSameSizeStateAndBuiltDepth) {
    // These differ in state (the last argument), in built depth, and in height, and none of them
    // counts as a duplicate.
    EXPECT_FALSE(duplicatedResourceContent({builtGroup(32, 32, {3}), builtGroup(32, 32, {3}, 1)}));
    EXPECT_FALSE(duplicatedResourceContent({builtGroup(32, 32, {3}), builtGroup(32, 32, {2})}));
    EXPECT_FALSE(duplicatedResourceContent({builtGroup(32, 32, {3}), builtGroup(32, 16, {3})}));
    // The 16x16 group between the two matching 48x48 groups does not stop the match. The
    // expectations show state 1 reported as "Open/Drop".
    const auto found = duplicatedResourceContent(
        {builtGroup(48, 48, {3, 0}, 1), builtGroup(16, 16, {3}), builtGroup(48, 48, {3, 0}, 1)});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->width, 48);
    EXPECT_EQ(found->stateName, "Open/Drop");
    EXPECT_EQ(found->depthName, "1-bit") << "the 1-bit depth is looked at first";
}

TEST_F(SaveCommandsTest, TheProposalUsesTheLayerNameOrTheLastBaseName) {
    tick({"SaveFormatIcns"});
    environment.set("SaveBaseName", "Last");
    environment.set("FilesUseLayerName", true);
    environment.set("FilesUseDefaultFolder", true);
    environment.set("FilesDefaultFolder", "~/Icons");
    const BQResourceContentArray document{builtGroup(32, 32, {3})};

    // The layer name is used because `FilesUseLayerName` is set, and the extension comes from the
    // one ticked format. The default folder has its leading tilde expanded.
    auto proposal = prepareSave(document, "Layer 1", settings());
    ASSERT_TRUE(proposal);
    EXPECT_EQ(proposal->name, "Layer 1.icns");
    EXPECT_EQ(proposal->fileCount, 1);
    EXPECT_EQ(proposal->summary.text, "1 file.");
    EXPECT_EQ(proposal->folder, std::string(std::getenv("HOME")) + "/Icons");

    // An empty layer name falls back to the stored `SaveBaseName`.
    EXPECT_EQ(prepareSave(document, "", settings())->name, "Last.icns");
    environment.set("FilesUseLayerName", false);
    environment.set("FilesUseDefaultFolder", false);
    proposal = prepareSave(document, "Layer 1", settings());
    EXPECT_EQ(proposal->name, "Last.icns");
    EXPECT_EQ(proposal->folder, panelStartFolder(settings())) << "where every panel starts";
}

TEST_F(SaveCommandsTest, OneFileCountedIsWrittenBesideTheTypedNameWithTheGroupTemplate) {
    tick({"SaveFormatPng"});
    environment.set("SaveFileCount", 4);
    BQResourceContentArray document{builtGroup(32, 32, {3})};
    // With one file, the typed name "Foo.png" gives the base name "Foo", and the per-group
    // template adds "_32x32". The counter goes from 4 to 5 because one file was saved.
    EXPECT_EQ(saveIconSheetEnded(document, 1, (folder / "Foo.png").string(), settings()), 1);
    EXPECT_EQ(listing(folder.path()), (std::set<std::string>{"Foo_32x32.png"}));
    EXPECT_EQ(settings().stringValue("SaveBaseName"), "Foo");
    EXPECT_EQ(settings().intValue("SaveFileCount"), 5);
    EXPECT_TRUE(environment.alerts().empty());
}

TEST_F(SaveCommandsTest, SeveralFormatsGoIntoAnExistingFolderReplacingItsFiles) {
    // The expected 11 files are one `icns` and one `ico` for the whole document, plus BMP, GIF and
    // PNG for each of the two groups (6). TIFF type 2 adds one combined file and one per group
    // (3).
    tick({"SaveFormatIcns", "SaveFormatIco", "SaveFormatBmp", "SaveFormatGif", "SaveFormatPng", "SaveFormatTiff"});
    environment.set("SaveFormatTiffType", 2);
    fs::create_directory(folder / "Out Icons");
    folder.write("Out Icons/Out.ico", std::string("old"));
    BQResourceContentArray document{builtGroup(32, 32, {3, 2, 0}), builtGroup(16, 16, {3, 2, 0})};
    // Given a folder, the base name is the folder name without its trailing " Icons", so "Out
    // Icons" gives "Out".
    EXPECT_EQ(saveIconSheetEnded(document, 1, (folder / "Out Icons").string(), settings()), 11);
    EXPECT_EQ(listing(folder / "Out Icons"),
              (std::set<std::string>{"Out.icns", "Out.ico", "Out_32x32.bmp", "Out_16x16.bmp", "Out_32x32.gif",
                                     "Out_16x16.gif", "Out_32x32.png", "Out_16x16.png", "Out.tif", "Out_32x32.tif",
                                     "Out_16x16.tif"}));
    EXPECT_NE(gw::testing::ReadFileText(folder / "Out Icons" / "Out.ico"), "old");
    EXPECT_EQ(settings().stringValue("SaveBaseName"), "Out");
    EXPECT_TRUE(environment.alerts().empty()) << environment.alerts().front();
}

TEST_F(SaveCommandsTest, SeveralFilesCreateTheFolderOrStopAtAFileOfThatName) {
    tick({"SaveFormatIcns", "SaveFormatIco"});
    environment.set("SaveFileCount", 2);
    BQResourceContentArray document{builtGroup(32, 32, {3})};
    // With two formats the save goes into a folder, which is created here because its parent
    // exists. The counter goes from 2 to 4 for the two files.
    EXPECT_EQ(saveIconSheetEnded(document, 1, (folder / "New Icons").string(), settings()), 2);
    EXPECT_EQ(listing(folder / "New Icons"), (std::set<std::string>{"New.icns", "New.ico"}));

    const fs::path file = folder.write("Thing", std::string("keep"));
    // A regular file at the folder's path stops the save with an alert and leaves that file as it
    // was.
    EXPECT_EQ(saveIconSheetEnded(document, 1, file.string(), settings()), 0);
    EXPECT_EQ(environment.alerts(), (std::vector<std::string>{"OutputFolderAFile[" + file.string() + "]"}));
    EXPECT_EQ(gw::testing::ReadFileText(file), "keep");
    EXPECT_EQ(settings().intValue("SaveFileCount"), 4) << "only the first save counts";

    // The parent does not exist and is not created, so the save stops with `OutputFolderMissing`.
    const fs::path unreachable = folder / "missing" / "Deep Icons";
    EXPECT_EQ(saveIconSheetEnded(document, 1, unreachable.string(), settings()), 0);
    EXPECT_EQ(environment.alerts().back(), "OutputFolderMissing[" + unreachable.string() + "]");
}

TEST_F(SaveCommandsTest, AFailedIcnsFileSkipsItsPerGroupFilesAndTheWindowsFormatsAreStillWritten) {
    tick({"SaveFormatIcns", "SaveFormatIco", "SaveFormatBmp"});
    environment.set("SaveFormatIcnsType", 2);
    environment.set("SaveFileCount", 0);
    // A non-empty directory named "Out.icns" blocks the icns write. The later listing shows
    // "Out.icns" only because of that directory.
    fs::create_directories(folder / "Out Icons" / "Out.icns" / "in the way");
    BQResourceContentArray document{builtGroup(32, 32, {3, 2, 0})};
    // The 4 counts the files announced, even though only `ico` and `bmp` are written. With icns
    // type 2 no per-group icns file appears after the failure.
    EXPECT_EQ(saveIconSheetEnded(document, 1, (folder / "Out Icons").string(), settings()), 4);

    const auto alerts = environment.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Only the prefix is checked, because the writer's error value is not fixed by this test.
    EXPECT_EQ(alerts[0].rfind("SaveFailed[icns file,", 0), 0u) << alerts[0];
    const auto lines = saveLines(environment.logLines());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("MainController: saveIconSheetEnded: WriteMacICNS error = -", 0), 0u);
    EXPECT_EQ(listing(folder / "Out Icons"), (std::set<std::string>{"Out.icns", "Out.ico", "Out_32x32.bmp"}));
    EXPECT_EQ(settings().intValue("SaveFileCount"), 4) << "the announced count, failures included";
}

// A failing Mac pass fails the resource file and the icns file. A failing Windows pass fails ICO,
// BMP and GIF. PNG and TIFF are written in both cases, and the count of 7 is one per ticked
// format, failures included.
TEST_F(SaveCommandsTest, AFailedColourPassFailsTheFormatsThatNeedItAndWritesTheOthers) {
    tick({"SaveFormatMac", "SaveFormatIcns", "SaveFormatIco", "SaveFormatBmp", "SaveFormatGif", "SaveFormatPng",
          "SaveFormatTiff"});
    BQResourceContentArray document{builtGroup(32, 32, {3, 2, 0})};
    struct Case {
        std::int32_t failingOutput;
        std::vector<std::string> alerts;
        std::set<std::string> written;
    };
    const std::vector<Case> cases{
        {kOutputMac,
         {"SaveFailed[resource file,-10402]", "SaveFailed[icns file,-10402]"},
         {"Out.ico", "Out_32x32.bmp", "Out_32x32.gif", "Out_32x32.png", "Out.tif"}},
        {kOutputWindows,
         {"SaveFailed[ICO file,-10402]", "SaveFailed[BMP file,-10402]", "SaveFailed[GIF file,-10402]"},
         {"Out", "._Out", "Out.icns", "Out_32x32.png", "Out.tif"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own output folder and environment, so its alerts and log lines are
        // checked apart from the outer environment's.
        const gw::testing::TemporaryFolder output("gw-save-pass");
        const test::EditorCoreEnvironment scoped;
        tick({"SaveFormatMac", "SaveFormatIcns", "SaveFormatIco", "SaveFormatBmp", "SaveFormatGif", "SaveFormatPng",
              "SaveFormatTiff"});
        SaveFunctions functions = SaveFunctions::standard();
        std::vector<std::int32_t> passes;
        // The replacement records each output kind it is asked for. It fails only the case's
        // output with `kIMErrNoColors` and hands every other output to the real
        // `setOutputColorTableFor`.
        functions.setOutputColorTable = [&](const BQResourceContentArray& d, std::int32_t out, std::int32_t table) {
            passes.push_back(out);
            return out == c.failingOutput ? kIMErrNoColors : setOutputColorTableFor(d, out, table);
        };
        EXPECT_EQ(saveIconSheetEnded(document, 1, (output / "Out Icons").string(), settings(), functions), 7);
        // The Mac pass always runs before the Windows pass.
        EXPECT_EQ(passes, (std::vector<std::int32_t>{kOutputMac, kOutputWindows}));
        EXPECT_EQ(scoped.alerts(), c.alerts);
        // Each alert comes with exactly one log line from the save command.
        EXPECT_EQ(saveLines(scoped.logLines()).size(), c.alerts.size());
        EXPECT_EQ(listing(output / "Out Icons"), c.written);
    }
    EXPECT_TRUE(saveLines(environment.logLines()).empty());
}

TEST_F(SaveCommandsTest, ColourPassesRunOnlyForTheFormatsThatUseTables) {
    tick({"SaveFormatPng", "SaveFormatTiff"});
    BQResourceContentArray document{builtGroup(32, 32, {3})};
    SaveFunctions functions = SaveFunctions::standard();
    int passes = 0;
    // The counting stub shows that PNG and TIFF alone trigger no colour pass, while both files are
    // still written.
    functions.setOutputColorTable = [&](const BQResourceContentArray&, std::int32_t, std::int32_t) {
        ++passes;
        return 0;
    };
    EXPECT_EQ(saveIconSheetEnded(document, 1, (folder / "Out Icons").string(), settings(), functions), 2);
    EXPECT_EQ(passes, 0);
}

TEST_F(SaveCommandsTest, ACancelledOrEmptySaveWritesNothing) {
    tick({"SaveFormatIcns"});
    environment.set("SaveBaseName", "Before");
    BQResourceContentArray document{builtGroup(32, 32, {3})};
    // A return code of 0 is a cancel. Nothing is written and the stored base name is kept.
    EXPECT_EQ(saveIconSheetEnded(document, 0, (folder / "Foo.icns").string(), settings()), 0);
    EXPECT_EQ(settings().stringValue("SaveBaseName"), "Before");
    tick({});
    // A confirmed save with no format ticked writes nothing and answers 0.
    EXPECT_EQ(saveIconSheetEnded(document, 1, (folder / "Foo.icns").string(), settings()), 0);
    EXPECT_EQ(settings().stringValue("SaveBaseName"), "Foo") << "a confirmed save stores its base name";
    EXPECT_TRUE(listing(folder.path()).empty());
}

TEST_F(SaveCommandsTest, APercentInTheNameStandsForItself) {
    tick({"SaveFormatPng", "SaveFormatIcns"});
    environment.set("SaveFormatIcnsType", 1);
    BQResourceContentArray document{builtGroup(32, 32, {3})};
    // With icns type 1 the icns file follows the per-group template, just as the PNG does.
    EXPECT_EQ(saveIconSheetEnded(document, 1, (folder / "100%d Icons").string(), settings()), 2);
    EXPECT_EQ(listing(folder / "100%d Icons"), (std::set<std::string>{"100%d_32x32.png", "100%d_32x32.icns"}));
}

// A document opened into through its array controller. What the open asks
// of the window and the controller's notices for "content" are recorded in
// one list, in order; a reload of the table records the rows it finds.
class RecordedOpen : public RecordingWindowRefresh {
public:
    explicit RecordedOpen(BQResourceContentArray groups = {}) : document(std::move(groups)) {
        // `deliverPrior` makes the observer fire both before and after each change, and `isPrior`
        // tells the two apart.
        resources.addObserver("content", {.deliverPrior = true}, [this](const platform::KeyValueChange& change) {
            record(change.isPrior ? "contentWillChange" : "contentDidChange");
        });
    }
    // The row count at reload time shows whether the controller already holds the new groups.
    void reloadResourceTable() override { record("reloadResourceTable " + std::to_string(resources.count())); }
    void open(std::int32_t returnCode, const fs::path& path) {
        // This object is passed as the window that the open refreshes, so every request lands in
        // `calls`.
        openIconSheetEnded(resources, returnCode, path.string(), settings(), *this);
    }

    BQResourceContentArray document;
    // It is declared after `document` so that the document is built before the controller is given
    // it.
    ResourceArrayController resources{document};
};

// A 32 by 32 group whose 32-bit slot has pixels but no images yet.
std::shared_ptr<BQResourceContent> unrenderedGroup() {
    return makeGroup(32, 32, 0, {SlotSpec{3, {200, 100, 50, 255}, 0, 0, false}});
}

// These are the calls that a failed or impossible open still makes: no content notices and no
// table reload.
const std::vector<std::string> kRefreshOnly{"startProgress", "refreshResourceViews", "redisplayResourceTable",
                                            "stopProgress"};

TEST_F(SaveCommandsTest, OpeningDispatchesByKindAndMergesIntoTheDocument) {
    environment.set("FilesUnknownType", 1);  // add what the document lacks without asking
    const BQResourceContentArray source{builtGroup(32, 32, {3}), builtGroup(16, 16, {3})};
    const fs::path ico = folder / "X.ICO";
    const fs::path icns = folder / "Y.icns";
    const fs::path custom = folder / "Folder";
    const fs::path resource = folder / "Resource";
    fs::create_directory(custom);
    // All four writers store the same two groups, so every reader should give back a 16 and a 32
    // wide group.
    ASSERT_EQ(WriteWinICO(ico.string(), source), 0);
    ASSERT_EQ(WriteMacICNS(icns.string(), source), 0);
    ASSERT_EQ(WriteMacFolder(custom.string(), source), 0);
    ASSERT_EQ(WriteMacResource(resource.string(), source), 0);

    // The upper-case ".ICO" extension is still opened as an ICO file.
    for (const fs::path& path : {ico, icns, custom, resource}) {
        RecordedOpen opened;
        opened.open(1, path);
        ASSERT_EQ(opened.document.size(), 2u) << path;
        std::set<std::int32_t> widths;
        for (const auto& group : opened.document) {
            widths.insert(group->resourceWidth());
            // Depth 3 must have read pixels for each group.
            EXPECT_TRUE(IMResourcePixels(group->groupId(), 3)) << path;
            EXPECT_TRUE(group->depth32bit()->resourceImage()) << path << ": the read pixels are rendered";
        }
        EXPECT_EQ(widths, (std::set<std::int32_t>{16, 32}));
        // The table reloads between the notices, with the new groups already arranged.
        EXPECT_EQ(opened.calls, (std::vector<std::string>{"startProgress", "contentWillChange", "reloadResourceTable 2",
                                                          "contentDidChange", "refreshResourceViews",
                                                          "redisplayResourceTable", "stopProgress"}))
            << path;
        EXPECT_EQ(opened.resources.count(), 2);
    }
    EXPECT_TRUE(environment.alerts().empty()) << environment.alerts().front();
}

TEST_F(SaveCommandsTest, AFailedOrImpossibleOpenStillRefreshes) {
    const fs::path bad = folder.write("bad.ico", std::string("not an icon"));
    RecordedOpen failed({unrenderedGroup()});
    // The open fails with an alert, a log line and the refresh-only calls, and the document's
    // slots are rendered again.
    failed.open(1, bad);
    ASSERT_EQ(environment.alerts().size(), 1u);
    EXPECT_EQ(environment.alerts()[0].rfind("OpenFailed[ICO file,-20", 0), 0u) << environment.alerts()[0];
    ASSERT_EQ(environment.logLines().size(), 1u);
    EXPECT_EQ(environment.logLines()[0].rfind("MainController: openIconSheetEnded: ReadWinICO error = -20", 0), 0u);
    EXPECT_EQ(failed.calls, kRefreshOnly);
    EXPECT_TRUE(failed.document.at(0)->depth32bit()->resourceImage()) << "the document's slots are rendered again";

    RecordedOpen missing({unrenderedGroup()});
    // A missing file raises no alert, as the unchanged alert count later shows, but the window is
    // still refreshed.
    missing.open(1, folder / "gone");
    EXPECT_EQ(missing.calls, kRefreshOnly);
    EXPECT_TRUE(missing.document.at(0)->depth32bit()->resourceImage());
    RecordedOpen cancelled({unrenderedGroup()});
    // A cancelled open makes no call at all and leaves the slots unrendered.
    cancelled.open(0, bad);
    EXPECT_TRUE(cancelled.calls.empty());
    EXPECT_FALSE(cancelled.document.at(0)->depth32bit()->resourceImage());
    EXPECT_EQ(environment.alerts().size(), 1u);
}

// An icon file of one image (data at offset 22), its directory entry given
// as width, height, bit count, data size and data offset.
std::vector<std::uint8_t> oneImageIcon(std::uint8_t side, std::uint16_t bits, std::uint32_t size, std::uint32_t offset,
                                       const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> file{0, 0, 1, 0, 1, 0, side, side, 0, 0, 1, 0};
    const auto put32 = [&file](std::uint32_t value) {
        // The bytes are stored low byte first.
        for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    // The bit count is stored low byte first, in two bytes.
    file.push_back(static_cast<std::uint8_t>(bits));
    file.push_back(static_cast<std::uint8_t>(bits >> 8));
    put32(size);
    put32(offset);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST_F(SaveCommandsTest, ADamagedIcoGivesTheOpenFailedAlertWithTheReadersCode) {
    // A 2 x 2 32-bit DIB: header (width 2, height 2 x 2, 1 plane, 32 bits), 16 bytes of rows.
    std::vector<std::uint8_t> dib{40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0};
    dib.resize(40, 0);
    // 40 header bytes plus 16 row bytes give the 56 bytes that the directory entry declares.
    dib.resize(56, 0xff);
    // A PNG stream whose header claims 100000 x 1 pixels.
    const std::vector<std::uint8_t> hugePng{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0,    0,    0,
                                            13,   'I', 'H', 'D', 'R',  0,    1,    0x86, 0xa0, 0,    0,
                                            0,    1,   8,   6,   0,    0,    0,    0xde, 0xad, 0xbe, 0xef};
    std::vector<std::uint8_t> cutShort = oneImageIcon(2, 32, 56, 22, dib);
    // 22 + 30 = 52 bytes, so the file ends 26 bytes short of the declared 56-byte image.
    cutShort.resize(22 + 30);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* alert;
    };
    const Case cases[] = {
        {"whole", oneImageIcon(2, 32, 56, 22, dib), nullptr},
        {"cut short after the directory", cutShort, "OpenFailed[ICO file,-2020]"},
        {"entry offset past the end", oneImageIcon(2, 32, 56, 0x10000, dib), "OpenFailed[ICO file,-2020]"},
        {"PNG claiming 100000 pixels", oneImageIcon(0, 32, 33, 22, hugePng), "OpenFailed[ICO file,-2022]"},
    };
    environment.set("FilesUnknownType", 1);  // add what the document lacks without asking
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.write(std::string(c.name) + ".ico", c.file);
        // The environment keeps alerts across cases, so each case counts only the ones it adds.
        const std::size_t alertsBefore = environment.alerts().size();
        RecordedOpen opened;
        opened.open(1, file);
        const std::vector<std::string> alerts = environment.alerts();
        if (!c.alert) {
            EXPECT_EQ(alerts.size(), alertsBefore);
            EXPECT_EQ(opened.document.size(), 1u);
            continue;
        }
        ASSERT_EQ(alerts.size(), alertsBefore + 1);
        EXPECT_EQ(alerts.back().rfind(c.alert, 0), 0u) << alerts.back();
        // A failed read leaves the document empty and only refreshes the window.
        EXPECT_TRUE(opened.document.empty());
        EXPECT_EQ(opened.calls, kRefreshOnly);
    }
}

TEST_F(SaveCommandsTest, AllAndNoneSetEveryFormat) {
    setAllSaveFormats(settings(), true);
    for (const char* key : {"SaveFormatMac", "SaveFormatIcns", "SaveFormatIco", "SaveFormatBmp", "SaveFormatGif",
                            "SaveFormatPng", "SaveFormatTiff"})
        EXPECT_TRUE(settings().boolValue(key)) << key;
    setAllSaveFormats(settings(), false);
    // Reading back through `SaveFormats` checks the same keys that the helper cleared.
    const SaveFormats formats = SaveFormats::read(settings());
    EXPECT_FALSE(formats.mac || formats.icns || formats.ico || formats.bmp || formats.gif || formats.png ||
                 formats.tiff);
}

TEST(HomePaths, TildeExpandsAndAbbreviatesOnlyAsAWholeFolderName) {
    const std::string home = std::getenv("HOME");
    EXPECT_EQ(expandTildeInPath("~"), home);
    EXPECT_EQ(expandTildeInPath("~/Icons"), home + "/Icons");
    // The tilde is expanded only when it is the whole first folder name, so "~other" and an inner
    // "~" stay as they are.
    EXPECT_EQ(expandTildeInPath("~other/Icons"), "~other/Icons");
    EXPECT_EQ(expandTildeInPath("/tmp/~"), "/tmp/~");
    EXPECT_EQ(abbreviateWithTildeInPath(home), "~");
    EXPECT_EQ(abbreviateWithTildeInPath(home + "/Icons"), "~/Icons");
    // The home folder is abbreviated only when it matches whole folder names, so a sibling such as
    // home + "x" is left unchanged.
    EXPECT_EQ(abbreviateWithTildeInPath(home + "x/Icons"), home + "x/Icons");
    EXPECT_EQ(abbreviateWithTildeInPath("/tmp"), "/tmp");
}

}  // namespace
}  // namespace gw::editor

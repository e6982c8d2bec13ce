// Where the save and open panels start, and what a confirmed panel leaves
// for the next one.
#include <gtest/gtest.h>

#include <filesystem>

#include "glyphwright/editor/core/PanelFolder.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/testing/scoped_environment.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::editor {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, holding a home folder with Icons inside it, an
// Elsewhere folder and the settings plist, and HOME is set to that home. Members are built in
// declaration order, so folder exists before home, the HOME variable and settings are made from
// it.
class PanelFolder : public ::testing::Test {
protected:
    // Runs after the members are built, so both paths already lie under the temporary folder.
    void SetUp() override {
        for (const fs::path& each : {home / "Icons", folder / "Elsewhere"}) fs::create_directories(each);
    }

    gw::testing::TemporaryFolder folder{"gw-panel-folder"};
    fs::path home = folder / "home";
    gw::testing::ScopedEnvironment homeVariable{"HOME", home.c_str()};
    platform::Settings settings{"gw_panel_folder_tests", folder / "settings.plist"};
};

TEST_F(PanelFolder, StartsInTheDefaultFolderOrTheLastOneUsedOrAtHome) {
    struct Case {
        const char* what;
        bool useDefault;
        std::string defaultFolder;
        std::string lastFolder;  // FilesLastFolder
        fs::path expected;
    };
    const std::string elsewhere = (folder / "Elsewhere").string();
    const Case cases[] = {
        {"nothing used yet", false, "~/Icons", "", home},
        {"the last folder", false, "~/Icons", elsewhere, folder / "Elsewhere"},
        {"the last folder below home", false, "~", "~/Icons", home / "Icons"},
        {"the last folder gone", false, "~/Icons", (folder / "Gone").string(), home},
        {"a relative last folder", false, "~/Icons", "Elsewhere", home},
        {"the default folder", true, "~/Icons", elsewhere, home / "Icons"},
        {"the default folder, absolute", true, elsewhere, "~/Icons", folder / "Elsewhere"},
    };
    // Without the default-folder flag, the panel starts in the last folder when it exists, with ~
    // expanded; a missing or relative last folder falls back to home. With the flag, it starts in
    // the default folder, again with ~ expanded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.setValue("FilesUseDefaultFolder", c.useDefault);
        settings.setValue("FilesDefaultFolder", c.defaultFolder);
        settings.setValue("FilesLastFolder", c.lastFolder);
        EXPECT_EQ(panelStartFolder(settings), c.expected.string());
    }
}

TEST_F(PanelFolder, WithoutAHomeFolderStartsAtTheRootNotTheWorkingDirectory) {
    // Unsets HOME for this test only.
    const gw::testing::ScopedEnvironment noHome("HOME", nullptr);
    settings.setValue("FilesUseDefaultFolder", false);
    EXPECT_EQ(panelStartFolder(settings), "/");
}

TEST_F(PanelFolder, AConfirmedPanelLeavesTheFolderItShowed) {
    struct Case {
        fs::path chosen;
        std::string kept;
    };
    const Case cases[] = {
        {home / "Icons" / "Foo.png", "~/Icons"},       // a file saved
        {home / "Icons" / "Foo Icons", "~/Icons"},     // the folder of a save of several files
        {home / "Icons" / "Project" / "", "~/Icons"},  // a folder opened, with its slash
        {home / "Foo.ico", "~"},                       // at home
        {folder / "Elsewhere" / "X.ico", (folder / "Elsewhere").string()},
    };
    // What is kept is the folder that holds the chosen path, written with ~ when it lies under
    // home. A trailing slash is ignored, so an opened folder keeps the folder around it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.string());
        rememberPanelFolder(settings, c.chosen.string());
        EXPECT_EQ(settings.stringValue("FilesLastFolder"), c.kept);
    }
    // A path that names no folder leaves the last one.
    rememberPanelFolder(settings, "Foo.png");
    // The value is still the Elsewhere folder left by the last case.
    EXPECT_EQ(settings.stringValue("FilesLastFolder"), (folder / "Elsewhere").string());
}

}  // namespace
}  // namespace gw::editor

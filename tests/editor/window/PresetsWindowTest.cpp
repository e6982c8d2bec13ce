// The preset pop-up and its twin in the menu bar, the modified mark, the
// naming sheet, the preset folder and the discard prompt, in the window.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "CommandWiring.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {
namespace fs = std::filesystem;

// Exercises the preset pop-up, its menu-bar twin, the modified mark, the naming sheet, the user
// preset folder and the unsaved-preset alert through MainController, over a resources folder built
// in a temporary folder. resourcesWith links the editor's resources minus its shipped presets and
// writes the given ones; PresetsWindow::start then builds a fresh WindowFixture on that folder,
// optionally fills the user folder, loads the window, hands over a 64x64 layer and shows it. The
// read-back helpers list pop-up titles, the menu items after the showPresets command and actions
// found by their selector property. Alerts go to the fixture's presenter, which the tests expect
// to answer with the default button unless answer() queues otherwise.
std::string presetText(const std::string& groups) {
    return "Glyphwright preset file version: 2\ng: step:16x16\n" + groups;
}
// Two one-group presets told apart by width, 32 against 16; both fit the 64x64 layer, the small
// one at offset 40 ending at 56.
const std::string kLarge = presetText("0: size:32x32 state:0 name:\n+ depth:3 clone:0 offset:[0,0] color:0\n");
const std::string kSmall = presetText("0: size:16x16 state:0 name:\n+ depth:3 clone:0 offset:[40,0] color:0\n");

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode writes the text byte for byte; the temporary stream is flushed and closed at the
    // end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

// The editor bundle's resources without its shipped presets, plus the given ones.
fs::path resourcesWith(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& presets) {
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(test::editorResources())) {
        const fs::path name = entry.path().filename();
        // Skips every .gwp file and every folder except en.lproj, so shipped presets in subfolders
        // are left out too; everything else is linked, not copied.
        if (name.extension() == ".gwp" || (entry.is_directory() && name != "en.lproj")) continue;
        fs::create_symlink(entry.path(), folder / name);
    }
    // Written after the links, with writeFile creating sub/ for "sub/b.gwp".
    for (const auto& [name, text] : presets) writeFile(folder / name, text);
    return folder;
}

// What the pop-up lists; "-" for a separator.
std::vector<std::string> popUpTitles(const QComboBox& popUp) {
    std::vector<std::string> titles;
    for (int i = 0; i < popUp.count(); ++i) {
        // A separator item carries "separator" in this role, which tells it apart from a titled
        // item.
        const bool separator = popUp.itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator";
        titles.push_back(separator ? "-" : popUp.itemText(i).toStdString());
    }
    return titles;
}

// The menu bar's preset items: title and shortcut, "-" for a separator.
std::vector<std::string> menuBarPresets(const QMenu& menu) {
    std::vector<std::string> items;
    bool pastCommands = false;
    for (QAction* action : menu.actions()) {
        // Everything up to and including the showPresets action is skipped, so the list opens with
        // the separator before the presets.
        if (!pastCommands) {
            // The preset items follow the last command, after a separator.
            pastCommands = action->property(kSelectorProperty).toString() == "showPresets";
            continue;
        }
        // User presets have no shortcut, so their entry ends in a bare space, as "c ".
        items.push_back(action->isSeparator()
                            ? "-"
                            : action->text().toStdString() + " " + action->shortcut().toString().toStdString());
    }
    return items;
}

QAction* commandAction(QMainWindow& window, const char* selector) {
    // Returns the first match or nullptr; callers dereference the result directly, so the selector
    // must exist in the window.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->property(kSelectorProperty).toString() == selector) return action;
    return nullptr;
}

std::vector<std::string> messageKeys(const platform::ScriptedAlertPresenter& alerts) {
    std::vector<std::string> keys;
    for (const auto& alert : alerts.alerts()) keys.push_back(alert.messageKey.value_or(""));
    return keys;
}

// The bundle holds a and sub/b; the user folder, when asked for, c, a folder
// d.gwp and a file e.txt. The window is shown once on a layer both fit on.
class PresetsWindow : public ::testing::Test {
protected:
    // Declared first so it exists when resources is built from it; members are initialized in
    // declaration order.
    testing::TemporaryFolder folder{"gw-presets-window"};
    fs::path resources = resourcesWith(folder / "Resources", {{"a.gwp", kLarge}, {"sub/b.gwp", kSmall}});
    std::vector<std::uint8_t> layer = std::vector<std::uint8_t>(64 * 64 * 4, 0);
    // Optional so each start can build a new fixture and a test can reset it to tear the window
    // down between cases.
    std::optional<test::WindowFixture> fixture;

    MainController& controller() { return fixture->controller(); }
    QComboBox& popUp() { return *controller().outlets().presetsPopUpButton; }
    // Only valid after start, as it reads from the fixture.
    fs::path userFolder() { return fixture->folder() / "data" / "Glyphwright"; }

    void start(bool withUserPresets = true) {
        // emplace destroys any previous fixture before building the new one, so a second start in
        // a loop begins from scratch.
        fixture.emplace(resources);
        fixture->settings().setValue("SaveFileCount", 1);  // no welcome alert
        if (withUserPresets) {
            // c.gwp is a preset, d.gwp a folder and e.txt a file of another extension; the
            // expected lists show only c, so neither of the other two is listed.
            writeFile(userFolder() / "c.gwp", kSmall);
            fs::create_directories(userFolder() / "d.gwp");
            writeFile(userFolder() / "e.txt", kSmall);
        }
        ASSERT_TRUE(controller().loadWindow());
        controller().setLayer(layer.data(), 64, 64, 64 * 4, "Layer");
        controller().showWindow();
    }
    // The user picks an item of the pop-up.
    void pick(int index) {
        popUp().setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which QComboBox sends only for user
        // choices, so it is emitted by hand.
        emit popUp().activated(index);
    }
    // The pencil mark is the item's icon; an item without it has a null icon.
    bool marked(int index) { return !popUp().itemIcon(index).isNull(); }
};

TEST_F(PresetsWindow, MenuListsBundlePresetsWithKeysThenUserPresetsAfterASeparator) {
    struct Case {
        bool userPresets;
        std::vector<std::string> popUp;
        std::vector<std::string> menuBar;
    };
    const std::vector<Case> cases{
        {true, {"a", "sub/b", "-", "c"}, {"-", "a Ctrl+1", "sub/b Ctrl+2", "-", "c "}},
        {false, {"a", "sub/b"}, {"-", "a Ctrl+1", "sub/b Ctrl+2"}},
    };
    for (const Case& c : cases) {
        start(c.userPresets);
        EXPECT_EQ(popUpTitles(popUp()), c.popUp) << c.userPresets;
        EXPECT_EQ(menuBarPresets(*controller().outlets().menuPresets), c.menuBar) << c.userPresets;
        // The item data holds the preset's full path, not its title.
        EXPECT_EQ(popUp().itemData(1).toString().toStdString(), (resources / "sub" / "b.gwp").string());
        // The first showing opened on the first preset.
        EXPECT_EQ(controller().presets().presetName(), "a");
        EXPECT_EQ(popUp().currentIndex(), 0);
        EXPECT_EQ(controller().state().resourceContentArray.size(), 1u);
    }
}

TEST_F(PresetsWindow, KeyEquivalentsAndThePopUpPickPresetsAndTheEditableFlag) {
    start();
    // The window is activated so the Ctrl+2 shortcut reaches its action.
    controller().outlets().window->activateWindow();
    QApplication::setActiveWindow(controller().outlets().window);
    QTest::keyClick(controller().outlets().window, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(controller().presets().presetName(), "sub/b");
    EXPECT_EQ(popUp().currentIndex(), 1);
    ASSERT_EQ(controller().state().resourceContentArray.size(), 1u);
    // Width 16 confirms that sub/b's content was loaded, not only its name.
    EXPECT_EQ(controller().state().resourceContentArray.front()->resourceWidth(), 16);
    EXPECT_FALSE(controller().state()._resourceContentIsEditable);
    // A bundle preset is kept as shipped; the user's own can be saved over.
    EXPECT_FALSE(commandAction(*controller().outlets().window, "savePreset")->isEnabled());

    // Index 3 is c; index 2 is the separator.
    pick(3);
    EXPECT_EQ(controller().presets().presetName(), "c");
    EXPECT_EQ(controller().presets().presetPath(), userFolder() / "c.gwp");
    EXPECT_TRUE(controller().state()._resourceContentIsEditable);
    EXPECT_TRUE(commandAction(*controller().outlets().window, "savePreset")->isEnabled());
    // No alert, because nothing had been modified.
    EXPECT_TRUE(fixture->alerts().alerts().empty());
}

TEST_F(PresetsWindow, PencilMarkSitsOnTheCurrentItemWhileTheDocumentIsModified) {
    start();
    QMenu* menu = controller().outlets().menuPresets;
    const auto menuBarMarked = [&](const QString& title) {
        for (QAction* action : menu->actions())
            if (action->text() == title) return !action->icon().isNull();
        return false;
    };
    EXPECT_FALSE(marked(0));
    // Adding a group modifies the document, which puts the mark on the current item in both menus.
    controller().addResourceGroup();
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(popUp().itemIcon(0).availableSizes().isEmpty()) << "the mark's image was not read";
    EXPECT_TRUE(menuBarMarked("a"));
    EXPECT_FALSE(marked(1));

    // Picking c discards the changes (the alternate button): the mark leaves a.
    fixture->alerts().answer(0);
    pick(3);
    EXPECT_EQ(messageKeys(fixture->alerts()), std::vector<std::string>{"PresetNotSaved"});
    EXPECT_EQ(controller().presets().presetName(), "c");
    // Index 2, the separator, is not checked.
    for (int index : {0, 1, 3}) EXPECT_FALSE(marked(index)) << index;
    EXPECT_FALSE(menuBarMarked("a"));

    // A save of the user's preset takes the mark away.
    controller().addResourceGroup();
    EXPECT_TRUE(marked(3));
    // c is a user preset, so savePreset is enabled and writes over it.
    commandAction(*controller().outlets().window, "savePreset")->trigger();
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(controller().state()._resourceContentIsModified);
}

TEST_F(PresetsWindow, ADeclinedDiscardKeepsPresetFlagAndSelection) {
    start();
    controller().addResourceGroup();
    ASSERT_EQ(controller().state().resourceContentArray.size(), 2u);
    // pick sets the pop-up to 3 before the alert, so the test also checks that the controller puts
    // index 0 back.
    pick(3);  // the default button, "ContinueEditing", keeps the document
    ASSERT_EQ(messageKeys(fixture->alerts()), std::vector<std::string>{"PresetNotSaved"});
    // The alert's argument is the name of the preset being left.
    EXPECT_EQ(fixture->alerts().alerts().front().arguments, std::vector<std::string>{"a"});
    EXPECT_EQ(popUp().currentIndex(), 0);
    EXPECT_EQ(controller().state()._presetIndex, 0);
    EXPECT_EQ(controller().presets().presetName(), "a");
    EXPECT_FALSE(controller().state()._resourceContentIsEditable);
    EXPECT_TRUE(controller().state()._resourceContentIsModified);
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(controller().state().resourceContentArray.size(), 2u);
}

// The unsaved-preset alert says what would lose the changes: each way of
// replacing or leaving the document has its own keys and text, and only
// switching presets speaks of switching.
TEST_F(PresetsWindow, TheUnsavedPresetAlertNamesWhatTheUserIsDoing) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* messageKey;
    };
    // Five cases, one per way of leaving the document; no answer is queued, so each alert is
    // answered with the default button.
    const Case cases[] = {
        {"picking another preset", [this] { pick(3); }, "PresetNotSaved"},
        {"reloading the presets", [this] { controller().refreshPresets(); }, "PresetNotSavedReload"},
        {"starting a new preset", [this] { controller().newPreset(); }, "PresetNotSavedNew"},
        {"closing the window", [this] { controller().closeFilter(); }, "PresetNotSavedClose"},
        {"applying", [this] { controller().applyResourceAll(); }, "PresetNotSavedApply"},
    };
    std::set<std::string> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture, so the alert list holds only that case's alert.
        start();
        controller().addResourceGroup();
        c.act();  // the default button keeps the document
        ASSERT_EQ(messageKeys(fixture->alerts()), std::vector<std::string>{c.messageKey});
        const platform::Alert& alert = fixture->alerts().alerts().front();
        EXPECT_EQ(alert.informativeKey, std::string(c.messageKey) + "Description");
        EXPECT_EQ(alert.defaultButtonKey, "ContinueEditing");
        EXPECT_EQ(alert.alternateButtonKey, "DiscardChanges");
        EXPECT_EQ(alert.arguments, std::vector<std::string>{"a"});
        const std::string text = alert.informativeText.value_or("");
        EXPECT_NE(text.find("\"a\""), std::string::npos) << text;
        // Only the message for switching presets may mention switching.
        EXPECT_EQ(text.find("switch") != std::string::npos, c.messageKey == std::string("PresetNotSaved")) << text;
        // Collected so the final check can prove all five texts differ.
        texts.insert(text);
        EXPECT_TRUE(controller().outlets().window->isVisible());
        EXPECT_TRUE(controller().state()._resourceContentIsModified);
        // The filter type stays none, so neither closing nor applying went ahead.
        EXPECT_EQ(controller().state()._filterType, kFilterTypeNone);
        // Destroys the window before the next case's start builds another.
        fixture.reset();
    }
    EXPECT_EQ(texts.size(), std::size(cases));
}

// Choosing another preset leaves the capture mode as it is, by the pop-up or
// by its key; the load only puts the preset origin back to (0, 0), for the
// marquee and the slot overlay too.
TEST_F(PresetsWindow, PickingAPresetKeepsSteppingMode) {
    start();
    auto* captureMode = controller().outlets().window->findChild<QComboBox*>("captureModeControl");
    ASSERT_TRUE(captureMode);
    captureMode->setCurrentIndex(1);
    // Emitted by hand, as in pick, to act as the user's choice.
    emit captureMode->activated(1);  // as the user picks "Stepping"
    ASSERT_EQ(fixture->settings().intValue("InterfaceCaptureMode", -1), 1);
    // One nudge right moves the origin by one pixel, to (1, 0), in the state and in both views.
    controller().nudgeMarqueeRight();  // in stepping mode the origin moves
    ASSERT_EQ(controller().state()._resourceOrigin, (platform::Point{1, 0}));
    ASSERT_EQ(controller().outlets().layerMarqueeView->origin(), QPointF(1, 0));
    ASSERT_EQ(controller().outlets().layerResourceView->origin(), QPointF(1, 0));

    pick(1);
    EXPECT_EQ(controller().presets().presetName(), "sub/b");
    EXPECT_EQ(controller().outlets().layerMarqueeView->origin(), QPointF(0, 0));
    EXPECT_EQ(controller().outlets().layerResourceView->origin(), QPointF(0, 0));
    controller().outlets().window->activateWindow();
    QApplication::setActiveWindow(controller().outlets().window);
    // Ctrl+1 returns to a; nudging the origin did not modify the document, so no alert appears.
    QTest::keyClick(controller().outlets().window, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(controller().presets().presetName(), "a");
    EXPECT_TRUE(fixture->alerts().alerts().empty());
    EXPECT_EQ(fixture->settings().intValue("InterfaceCaptureMode", -1), 1);
    EXPECT_EQ(captureMode->currentIndex(), 1);
    EXPECT_FALSE(controller().outlets().layerMarqueeView->showMarquee());
    EXPECT_EQ(controller().state()._resourceOrigin, (platform::Point{0, 0}));
}

TEST_F(PresetsWindow, NamingSheetSavesAUserPresetThatTheNextRunLists) {
    start(false);
    controller().saveAsPreset();
    ASSERT_TRUE(controller().outlets().presetSavePanel->isVisible());
    EXPECT_TRUE(controller().outlets().presetSavePanel->isModal());
    EXPECT_EQ(controller().outlets().presetSaveTextField->text(), "a copy");
    controller().outlets().presetSaveTextField->setText("Mine");
    // OK writes Mine.gwp to the user folder, relists the pop-up and makes Mine the current,
    // editable and unmodified preset.
    controller().outlets().presetSavePanel->findChild<QPushButton*>("presetSaveOKButton")->click();

    EXPECT_FALSE(controller().outlets().presetSavePanel->isVisible());
    EXPECT_TRUE(fs::is_regular_file(userFolder() / "Mine.gwp"));
    EXPECT_EQ(popUpTitles(popUp()), (std::vector<std::string>{"a", "sub/b", "-", "Mine"}));
    EXPECT_EQ(popUp().currentIndex(), 3);
    EXPECT_EQ(controller().presets().presetName(), "Mine");
    EXPECT_TRUE(controller().state()._resourceContentIsEditable);
    EXPECT_FALSE(controller().state()._resourceContentIsModified);
    // The close writes the preset path to the settings file, which the next run reads.
    controller().closeFilter();

    // The next run of the host: new settings read from the file, a new controller.
    platform::Settings settings("gw_editor_window_tests", fixture->settingsFile());
    MainController next(settings, resources);
    next.setWorkspace(std::make_shared<RecordingWorkspace>());
    ASSERT_TRUE(next.loadWindow());
    next.setLayer(layer.data(), 64, 64, 64 * 4, "Layer");
    next.showWindow();
    EXPECT_EQ(popUpTitles(*next.outlets().presetsPopUpButton), (std::vector<std::string>{"a", "sub/b", "-", "Mine"}));
    // The next run opens on the stored preset, Mine, instead of the first one.
    EXPECT_EQ(next.presets().presetName(), "Mine");
    EXPECT_EQ(next.state().resourceContentArray.size(), 1u);
    EXPECT_TRUE(next.state()._resourceContentIsEditable);
    next.closeFilter();
}

TEST_F(PresetsWindow, NamingSheetRefusesUnusableAndTakenNamesAndStaysOpen) {
    start();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "PresetName"}, {"a/b", "PresetName"}, {"x:y", "PresetName"}, {"c", "PresetExists"}};
    for (const auto& [name, key] : cases) {
        platform::ScriptedAlertPresenter alerts;
        // This scoped presenter takes the alerts in place of the fixture's for one iteration.
        const platform::ScopedAlertPresenter scoped(
            std::shared_ptr<platform::AlertPresenter>(&alerts, [](platform::AlertPresenter*) {}));
        controller().saveAsPreset();
        controller().outlets().presetSaveTextField->setText(QString::fromStdString(name));
        controller().acceptSavePreset();
        ASSERT_EQ(messageKeys(alerts), std::vector<std::string>{key}) << name;
        EXPECT_EQ(alerts.alerts().front().arguments, std::vector<std::string>{name});
        EXPECT_TRUE(controller().outlets().presetSavePanel->isVisible()) << name;
        // The sheet closes only on cancel; a refused name leaves it open.
        controller().cancelSavePreset();
        EXPECT_FALSE(controller().outlets().presetSavePanel->isVisible()) << name;
    }
    // Nothing was written, and a is still the current preset.
    std::vector<std::string> files;
    // Sorted afterwards because directory iteration order is unspecified.
    for (const auto& entry : fs::directory_iterator(userFolder())) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"c.gwp", "d.gwp", "e.txt"}));
    EXPECT_EQ(controller().presets().presetName(), "a");
    // Four items: a, sub/b, the separator and c.
    EXPECT_EQ(popUp().count(), 4);
}

TEST_F(PresetsWindow, ASaveThroughTheSheetThatCannotWriteKeepsTheCurrentPresetAndItsMark) {
    start();
    controller().addResourceGroup();
    controller().saveAsPreset();
    // A usable name, but longer than any file name may be.
    controller().outlets().presetSaveTextField->setText(QString(300, 'x'));
    controller().acceptSavePreset();
    // Unlike a refused name, a failed write closes the sheet.
    EXPECT_FALSE(controller().outlets().presetSavePanel->isVisible());
    EXPECT_EQ(messageKeys(fixture->alerts()), std::vector<std::string>{"PresetSaveFailed"});
    // The failure leaves the list, the current preset, its mark and the added group as they were.
    EXPECT_EQ(popUpTitles(popUp()), (std::vector<std::string>{"a", "sub/b", "-", "c"}));
    EXPECT_EQ(popUp().currentIndex(), 0);
    EXPECT_EQ(controller().presets().presetName(), "a");
    EXPECT_TRUE(controller().state()._resourceContentIsModified);
    EXPECT_FALSE(controller().state()._resourceContentIsEditable);
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(controller().state().resourceContentArray.size(), 2u);
}

TEST_F(PresetsWindow, NewPresetThenEscapeReloadsTheCurrentPresetWithoutItsPixels) {
    start();
    controller().newPreset();
    // A new preset starts with no resource groups and an empty suggested name.
    EXPECT_TRUE(controller().state().resourceContentArray.empty());
    ASSERT_TRUE(controller().outlets().presetSavePanel->isVisible());
    EXPECT_TRUE(controller().outlets().presetSaveTextField->text().isEmpty());

    // Escape cancels the sheet, which loads a again: width 32 and unmodified.
    QTest::keyClick(controller().outlets().presetSavePanel, Qt::Key_Escape);
    EXPECT_FALSE(controller().outlets().presetSavePanel->isVisible());
    ASSERT_EQ(controller().state().resourceContentArray.size(), 1u);
    EXPECT_EQ(controller().state().resourceContentArray.front()->resourceWidth(), 32);
    EXPECT_EQ(controller().presets().presetName(), "a");
    EXPECT_EQ(popUp().currentIndex(), 0);
    EXPECT_FALSE(controller().state()._resourceContentIsModified);
    // An empty name never becomes a file named only by the extension.
    EXPECT_FALSE(fs::exists(userFolder() / ".gwp"));
}

TEST_F(PresetsWindow, ShowPresetsOpensTheUserFolderThroughTheWorkspace) {
    struct Case {
        bool blockedByAFile;
        std::vector<std::string> alerts;
        bool opened;
    };
    // In the second case a plain file sits at the user folder's path.
    for (const Case& c : {Case{false, {}, true}, Case{true, {"SupportFolderMissing"}, false}}) {
        start(false);
        // After the command the path must be a directory in the first case; in the second the file
        // stays and nothing is opened.
        if (c.blockedByAFile) writeFile(userFolder(), "not a folder");
        commandAction(*controller().outlets().window, "showPresets")->trigger();
        EXPECT_EQ(messageKeys(fixture->alerts()), c.alerts) << c.blockedByAFile;
        const std::vector<std::string> expected =
            c.opened ? std::vector<std::string>{"file " + userFolder().string()} : std::vector<std::string>{};
        EXPECT_EQ(fixture->workspace().opened, expected);
        EXPECT_EQ(fs::is_directory(userFolder()), !c.blockedByAFile);
    }
}

TEST_F(PresetsWindow, LaterRunsKeepTheMenuUntilItIsRefreshed) {
    start(false);
    // Written after the list was built, so the next showing does not list it until refreshPresets
    // rescans.
    writeFile(userFolder() / "later.gwp", kSmall);
    controller().closeFilter();
    controller().showWindow();
    EXPECT_EQ(popUpTitles(popUp()), (std::vector<std::string>{"a", "sub/b"}));
    commandAction(*controller().outlets().window, "refreshPresets")->trigger();
    EXPECT_EQ(popUpTitles(popUp()), (std::vector<std::string>{"a", "sub/b", "-", "later"}));
    EXPECT_EQ(controller().presets().presetName(), "a");
}

TEST_F(PresetsWindow, WithoutAnyPresetTheDocumentIsEmptyAndUnmodified) {
    // Reassigned before start, which reads this member, so the fixture sees a folder with no
    // presets.
    resources = resourcesWith(folder / "Bare", {});
    start(false);
    EXPECT_EQ(popUp().count(), 0);
    EXPECT_TRUE(controller().state().resourceContentArray.empty());
    EXPECT_FALSE(controller().state()._resourceContentIsModified);
    // With no preset there is no path, and an empty list brings no alert.
    EXPECT_EQ(controller().presets().presetPath(), fs::path());
    EXPECT_TRUE(fixture->alerts().alerts().empty());
}

}  // namespace
}  // namespace gw::editor

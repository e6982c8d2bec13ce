// The interface file: every outlet comes out of it by name, the created views
// are nested as the window shows them, and every command of the menus is
// wired by name to its slot or disabled.
#include <QtWidgets>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CommandWiring.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQCoordinatesView.hpp"
#include "glyphwright/editor/views/BQGridView.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {

std::map<QString, QAction*> actionsBySelector(QMainWindow& window) {
    std::map<QString, QAction*> actions;
    for (QAction* action : window.findChildren<QAction*>()) {
        const QString selector = action->property(kSelectorProperty).toString();
        if (!selector.isEmpty()) actions[selector] = action;
    }
    return actions;
}

TEST(InterfaceFile, EveryOutletAndCreatedViewIsInPlace) {
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    ASSERT_TRUE(controller.loadWindow());
    EXPECT_TRUE(fixture.log().lines().empty()) << fixture.log().lines().front();

    ASSERT_NE(controller.window, nullptr);
    EXPECT_NE(controller.resourceArrayController, nullptr);
    for (const QObject* outlet : std::initializer_list<const QObject*>{controller.resourceScrollView,
                                                                       controller.resourceTableView,
                                                                       controller.propertiesBox,
                                                                       controller.captureView,
                                                                       controller.previewView,
                                                                       controller.presetsPopUpButton,
                                                                       controller.inspectorButton,
                                                                       controller.presetActionsPopUpButton,
                                                                       controller.standardSizePopUpButton,
                                                                       controller.progressIndicator,
                                                                       controller.reportScrollView,
                                                                       controller.coordinatesTextField,
                                                                       controller.presetSavePanel,
                                                                       controller.presetSaveTextField,
                                                                       controller.saveAccessoryView,
                                                                       controller.saveSummaryTextField,
                                                                       controller.optionsPanel,
                                                                       controller.aboutPanel,
                                                                       controller.aboutImageView,
                                                                       controller.aboutCountTextField,
                                                                       controller.aboutVersionTextField,
                                                                       controller.kaijuraImageView})
        EXPECT_NE(outlet, nullptr);

    // Capture area: layer image in the background view, slots, marquee on top.
    EXPECT_EQ(controller.layerImageView->parentWidget(), controller.captureView);
    EXPECT_EQ(controller.layerResourceView->parentWidget(), controller.layerImageView);
    EXPECT_EQ(controller.layerMarqueeView->parentWidget(), controller.layerImageView);
    const QObjectList layerChildren = controller.layerImageView->children();
    EXPECT_LT(layerChildren.indexOf(controller.layerResourceView), layerChildren.indexOf(controller.layerMarqueeView));
    // Preview: grid, then coordinates on top.
    EXPECT_EQ(controller.previewResourceImageView->parentWidget(), controller.previewView);
    const QObjectList previewChildren = controller.previewResourceImageView->children();
    EXPECT_LT(previewChildren.indexOf(controller.previewGridView),
              previewChildren.indexOf(controller.previewCoordinatesView));

    // The panels are windows of their own.
    EXPECT_TRUE(controller.optionsPanel->isWindow());
    EXPECT_TRUE(controller.aboutPanel->isWindow());
    EXPECT_TRUE(controller.presetSavePanel->isWindow());
    EXPECT_EQ(controller.optionsPanel->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(controller.aboutPanel->windowModality(), Qt::WindowModal);

    // A second load keeps the same window.
    QMainWindow* first = controller.window;
    EXPECT_TRUE(controller.loadWindow());
    EXPECT_EQ(controller.window, first);
}

TEST(InterfaceFile, MenusHoldEveryCommandWithItsShortcut) {
    test::WindowFixture fixture;
    ASSERT_TRUE(fixture.controller().loadWindow());
    const auto actions = actionsBySelector(*fixture.controller().window);
    const std::set<QString> commands{
        // apply
        "applyResourceAll", "applyResourceGroup", "applyResource", "applyPreset", "closeFilter",
        // settings, options, about, help
        "showOptions", "showAbout", "updateReports", "openWebTopic",
        // resource content
        "buildResourceAll", "buildResourceGroup", "buildResource", "updateResourceAll", "clearResourceAll",
        "clearResourceGroup", "clearResource", "addResourceGroup", "removeResourceGroup",
        // presets
        "savePreset", "saveAsPreset", "newPreset", "refreshPresets", "showPresets",
        // capture and stepping
        "previousMarquee", "nextMarquee", "nudgeMarqueeUp", "nudgeMarqueeDown", "nudgeMarqueeLeft", "nudgeMarqueeRight",
        "stepMarqueeUp", "stepMarqueeDown", "stepMarqueeLeft", "stepMarqueeRight", "stepMarqueeReset",
        // zoom
        "captureZoomIn", "captureZoomOut", "captureZoomReset", "captureZoomToView", "previewZoomIn", "previewZoomOut",
        "previewZoomReset", "previewZoomToView", "zoomIn", "zoomOut", "zoomReset", "zoomToView", "swapViewMode",
        "toggleInspector",
        // save and open
        "saveIcon", "openIcon", "chooseFolder", "showOutputFolder"};
    for (const QString& command : commands) EXPECT_TRUE(actions.count(command)) << command.toStdString();

    const std::map<QString, QString> shortcuts{{"buildResourceAll", "Ctrl+B"}, {"saveIcon", "Ctrl+S"},
                                               {"openIcon", "Ctrl+O"},         {"applyResourceAll", "Ctrl+Return"},
                                               {"closeFilter", "Esc"},         {"zoomIn", "Ctrl+="},
                                               {"zoomOut", "Ctrl+-"},          {"zoomReset", "Ctrl+0"},
                                               {"showOptions", "Ctrl+,"}};
    for (const auto& [command, keys] : shortcuts) {
        ASSERT_TRUE(actions.count(command)) << command.toStdString();
        EXPECT_EQ(actions.at(command)->shortcut(), QKeySequence(keys)) << command.toStdString();
    }
    // Every action is reachable from the menu bar.
    for (const auto& [command, action] : actions)
        EXPECT_FALSE(action->associatedObjects().isEmpty()) << command.toStdString();
}

TEST(InterfaceFile, EachControlIsWiredToItsSlotOrDisabled) {
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    ASSERT_TRUE(controller.loadWindow());
    for (QObject* control : controller.window->findChildren<QObject*>()) {
        const QString selector = control->property(kSelectorProperty).toString();
        if (selector.isEmpty()) continue;
        const bool enabled = qobject_cast<QAction*>(control) ? qobject_cast<QAction*>(control)->isEnabled()
                                                             : qobject_cast<QWidget*>(control)->isEnabled();
        EXPECT_EQ(enabled, hasCommandSlot(controller, selector)) << selector.toStdString();
    }
    // closeFilter is wired: its action closes the window.
    controller.window->show();
    actionsBySelector(*controller.window).at("closeFilter")->trigger();
    EXPECT_FALSE(controller.window->isVisible());
    EXPECT_TRUE(controller.isDone());
}

// A stand-in controller with one command.
class Target : public QObject {
    Q_OBJECT
public:
    int alphaCalls = 0;
    QObject* lastSender = nullptr;
public slots:
    void alpha() {
        ++alphaCalls;
        lastSender = sender();
    }
    void withArgument(int) {}
};

TEST(CommandWiring, ConnectsByNameAndDisablesTheRest) {
    test::application();
    QWidget root;
    auto* wired = new QAction(&root);
    wired->setProperty(kSelectorProperty, "alpha");
    auto* missing = new QAction(&root);
    missing->setProperty(kSelectorProperty, "beta");
    auto* needsArgument = new QAction(&root);
    needsArgument->setProperty(kSelectorProperty, "withArgument");
    auto* plain = new QAction(&root);
    Target target;

    const QStringList unconnected = connectCommandsByName(root, target);
    EXPECT_EQ(unconnected, QStringList({"beta", "withArgument"}));
    EXPECT_TRUE(wired->isEnabled());
    EXPECT_FALSE(missing->isEnabled());
    EXPECT_FALSE(needsArgument->isEnabled());
    EXPECT_TRUE(plain->isEnabled());
    wired->trigger();
    EXPECT_EQ(target.alphaCalls, 1);
    EXPECT_EQ(target.lastSender, wired);
}

TEST(InterfaceFile, MissingFileGivesTheConsoleLineAndNoWindow) {
    testing::TemporaryFolder empty("gw-no-ui");
    test::WindowFixture fixture(empty.path());
    EXPECT_FALSE(fixture.controller().loadWindow());
    EXPECT_EQ(fixture.controller().window, nullptr);
    ASSERT_FALSE(fixture.log().lines().empty());
    EXPECT_EQ(fixture.log().lines().back(), "MainController: loadWindow: Failed to load Glyphwright.ui");
}

}  // namespace
}  // namespace gw::editor

#include "InterfaceFileTest.moc"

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
#include "InterfaceLoader.hpp"
#include "OutletTable.hpp"
#include "SettingsControls.hpp"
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

    ASSERT_NE(controller.outlets().window, nullptr);
    EXPECT_NE(controller.outlets().resourceArrayController, nullptr);
    for (const OutletEntry& outlet : kOutletTable) {
        const QObject* found = outlet.get(controller.outlets());
        ASSERT_NE(found, nullptr) << outlet.name;
        EXPECT_EQ(found->objectName(), outlet.name);
    }

    // Capture area: layer image in the background view, slots, marquee on top.
    EXPECT_EQ(controller.outlets().layerImageView->parentWidget(), controller.outlets().captureView);
    EXPECT_EQ(controller.outlets().layerResourceView->parentWidget(), controller.outlets().layerImageView);
    EXPECT_EQ(controller.outlets().layerMarqueeView->parentWidget(), controller.outlets().layerImageView);
    const QObjectList layerChildren = controller.outlets().layerImageView->children();
    EXPECT_LT(layerChildren.indexOf(controller.outlets().layerResourceView),
              layerChildren.indexOf(controller.outlets().layerMarqueeView));
    // Preview: grid, then coordinates on top.
    EXPECT_EQ(controller.outlets().previewResourceImageView->parentWidget(), controller.outlets().previewView);
    const QObjectList previewChildren = controller.outlets().previewResourceImageView->children();
    EXPECT_LT(previewChildren.indexOf(controller.outlets().previewGridView),
              previewChildren.indexOf(controller.outlets().previewCoordinatesView));

    // The panels are windows of their own.
    EXPECT_TRUE(controller.outlets().optionsPanel->isWindow());
    EXPECT_TRUE(controller.outlets().aboutPanel->isWindow());
    EXPECT_TRUE(controller.outlets().presetSavePanel->isWindow());
    EXPECT_EQ(controller.outlets().optionsPanel->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(controller.outlets().aboutPanel->windowModality(), Qt::WindowModal);

    // A second load keeps the same window.
    QMainWindow* first = controller.outlets().window;
    EXPECT_TRUE(controller.loadWindow());
    EXPECT_EQ(controller.outlets().window, first);
}

TEST(InterfaceFile, MenusHoldEveryCommandWithItsShortcut) {
    test::WindowFixture fixture;
    ASSERT_TRUE(fixture.controller().loadWindow());
    const auto actions = actionsBySelector(*fixture.controller().outlets().window);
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

// Every name the shipped file gives is answered: each "gwSelector" by a slot
// of the controller, each "gwSetting" by a default of defaults.plist, and each
// child the controller looks up by object name by a child of that class.
TEST(InterfaceFile, EveryNameInTheFileIsAnswered) {
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    ASSERT_TRUE(controller.loadWindow());
    EXPECT_TRUE(fixture.log().lines().empty()) << fixture.log().lines().front();
    int commandControlCount = 0;
    for (QObject* control : controller.outlets().window->findChildren<QObject*>()) {
        const QVariant selector = control->property(kSelectorProperty);
        if (!selector.isValid()) continue;
        ++commandControlCount;
        EXPECT_TRUE(hasCommandSlot(controller, selector.toString()))
            << control->objectName().toStdString() << " sends " << selector.toString().toStdString();
    }
    EXPECT_GT(commandControlCount, 0);
    EXPECT_EQ(unregisteredSettingKeys(*controller.outlets().window, fixture.settings()), QStringList());
    EXPECT_EQ(missingNamedChildren(*controller.outlets().window), QStringList());

    // closeFilter is wired: its action closes the window.
    controller.outlets().window->show();
    actionsBySelector(*controller.outlets().window).at("closeFilter")->trigger();
    EXPECT_FALSE(controller.outlets().window->isVisible());
    EXPECT_TRUE(controller.isDone());
}

// Every command of the controller is sent by a control of the shipped file,
// or reached another way, as listed here with the reason: a slot renamed on
// one side alone fails here.
TEST(InterfaceFile, EveryCommandIsSentByAControlOrListedAsReachedOtherwise) {
    // Commands that no control of the file sends, and what reaches them
    // (none today: every command has a control).
    const std::map<QString, const char*> reachedOtherwise{};
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    ASSERT_TRUE(controller.loadWindow());
    std::set<QString> sent;
    for (QObject* control : controller.outlets().window->findChildren<QObject*>())
        if (const QVariant selector = control->property(kSelectorProperty); selector.isValid())
            sent.insert(selector.toString());

    const QStringList commands = commandSlots(controller);
    EXPECT_TRUE(commands.contains("closeFilter")) << commands.join(' ').toStdString();
    for (const QString& command : commands)
        EXPECT_TRUE(sent.count(command) || reachedOtherwise.count(command))
            << command.toStdString() << " is sent by no control of Glyphwright.ui";
    // The list stays true: only commands, and none that a control sends.
    for (const auto& [command, reason] : reachedOtherwise) {
        EXPECT_TRUE(commands.contains(command)) << command.toStdString();
        EXPECT_FALSE(sent.count(command)) << command.toStdString() << " (" << reason << ")";
    }
}

// A copy of the editor's resources whose interface file has each `from`
// replaced by its `to`.
std::filesystem::path resourcesWithEditedInterface(const std::filesystem::path& folder,
                                                   const std::vector<std::pair<QString, QString>>& edits) {
    const std::filesystem::path resources = folder / "Resources";
    std::filesystem::copy(test::editorResources(), resources, std::filesystem::copy_options::recursive);
    QFile file(QString::fromStdString((resources / "Glyphwright.ui").string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    for (const auto& [from, to] : edits) {
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
    }
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    return resources;
}

TEST(InterfaceFile, AMisspeltNameGivesAConsoleLineAtLoadAndItsControlStaysDead) {
    testing::TemporaryFolder folder("gw-misspelt-ui");
    const std::filesystem::path resources = resourcesWithEditedInterface(
        folder.path(),
        {{"<string notr=\"true\">clearAllSaveFormats</string>", "<string notr=\"true\">clearAllSaveFormatz</string>"},
         {"<string notr=\"true\">SaveFormatPng</string>", "<string notr=\"true\">SaveFormatPNG</string>"},
         {"name=\"stepWidthField\"", "name=\"stepWidthFeld\""},
         {"\"menuPresets\"", "\"menuPreset\""}});
    test::WindowFixture fixture(resources);
    MainController& controller = fixture.controller();
    // The window loads and works on without them.
    ASSERT_TRUE(controller.loadWindow());
    EXPECT_EQ(fixture.log().lines(),
              (std::vector<std::string>{
                  "MainController: loadWindow: no slot clearAllSaveFormatz for a control of Glyphwright.ui",
                  "MainController: loadWindow: no default for the setting SaveFormatPNG of a control of Glyphwright.ui",
                  "MainController: loadWindow: no QSpinBox stepWidthField in Glyphwright.ui",
                  "MainController: loadWindow: no QMenu menuPresets in Glyphwright.ui"}));
    auto* none = controller.outlets().window->findChild<QPushButton*>("clearAllSaveFormatsButton");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isEnabled());
}

TEST(InterfaceFile, AMissingOutletGivesAConsoleLineAndNoWindow) {
    testing::TemporaryFolder folder("gw-no-outlet-ui");
    const std::filesystem::path resources =
        resourcesWithEditedInterface(folder.path(), {{"name=\"coordinatesTextField\"", "name=\"coordinatesField\""},
                                                     {"name=\"aboutPanel\"", "name=\"aboutSheet\""}});
    test::WindowFixture fixture(resources);
    EXPECT_FALSE(fixture.controller().loadWindow());
    EXPECT_EQ(fixture.controller().outlets().window, nullptr);
    EXPECT_EQ(fixture.log().lines(),
              (std::vector<std::string>{"MainController: loadWindow: no outlet coordinatesTextField in Glyphwright.ui",
                                        "MainController: loadWindow: no outlet aboutPanel in Glyphwright.ui",
                                        "MainController: loadWindow: Failed to load Glyphwright.ui"}));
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
private slots:
    void hidden() {}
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

    auto* missingAgain = new QPushButton(&root);
    missingAgain->setProperty(kSelectorProperty, "beta");

    const QStringList unconnected = connectCommandsByName(root, target);
    EXPECT_EQ(unconnected, QStringList({"beta", "withArgument"}));
    EXPECT_FALSE(missingAgain->isEnabled());
    EXPECT_TRUE(wired->isEnabled());
    EXPECT_FALSE(missing->isEnabled());
    EXPECT_FALSE(needsArgument->isEnabled());
    EXPECT_TRUE(plain->isEnabled());
    wired->trigger();
    EXPECT_EQ(target.alphaCalls, 1);
    EXPECT_EQ(target.lastSender, wired);
    // Its commands: its own public slots without arguments.
    EXPECT_EQ(commandSlots(target), QStringList({"alpha"}));
}

TEST(CommandWiring, FindsAndClicksTheControlsOfACommand) {
    test::application();
    QWidget root;
    auto* button = new QPushButton(&root);
    auto* popUp = new QComboBox(&root);
    popUp->addItems({"first", "second"});
    auto* action = new QAction(&root);
    auto* label = new QLabel(&root);
    for (QObject* control : std::initializer_list<QObject*>{button, popUp, action, label})
        control->setProperty(kSelectorProperty, "alpha");
    auto* other = new QAction(&root);
    other->setProperty(kSelectorProperty, "beta");
    Target target;
    connectCommandsByName(root, target);

    // Actions, then buttons, then the rest.
    EXPECT_EQ(commandControls(root, "alpha"), (QList<QObject*>{action, button, popUp, label}));
    EXPECT_EQ(commandControls(root, "gamma"), QList<QObject*>());
    for (QObject* control : std::initializer_list<QObject*>{action, button, popUp}) {
        const int before = target.alphaCalls;
        EXPECT_TRUE(clickCommandControl(*control));
        EXPECT_EQ(target.alphaCalls, before + 1);
        EXPECT_EQ(target.lastSender, control);
    }
    EXPECT_FALSE(clickCommandControl(*label));
    EXPECT_TRUE(commandControlEnabled(*action));
    EXPECT_FALSE(commandControlEnabled(*other));
    button->setEnabled(false);
    EXPECT_FALSE(commandControlEnabled(*button));
}

TEST(InterfaceFile, MissingFileGivesTheConsoleLineAndNoWindow) {
    testing::TemporaryFolder empty("gw-no-ui");
    test::WindowFixture fixture(empty.path());
    EXPECT_FALSE(fixture.controller().loadWindow());
    EXPECT_EQ(fixture.controller().outlets().window, nullptr);
    ASSERT_FALSE(fixture.log().lines().empty());
    EXPECT_EQ(fixture.log().lines().back(), "MainController: loadWindow: Failed to load Glyphwright.ui");
}

}  // namespace
}  // namespace gw::editor

#include "InterfaceFileTest.moc"

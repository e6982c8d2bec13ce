// The interface file: every outlet comes out of it by name, the created views
// are nested as the window shows them, and every command of the menus is
// wired by name to its slot or disabled.
#include <QtWidgets>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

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

// Maps each action's selector property to that action. When two actions carry the same selector,
// the later one found replaces the earlier, so each command name leads to exactly one action.
std::map<QString, QAction*> actionsBySelector(QMainWindow& window) {
    std::map<QString, QAction*> actions;
    for (QAction* action : window.findChildren<QAction*>()) {
        const QString selector = action->property(kSelectorProperty).toString();
        // An action whose selector property was never set converts to an empty string and is
        // skipped, so plain actions with no command never enter the map.
        if (!selector.isEmpty()) actions[selector] = action;
    }
    return actions;
}

// Loads the shipped file once, then checks three things. Every entry of kOutletTable must resolve
// to a non-null object whose objectName equals the table's name. The created views must sit under
// the parents the window draws them in. The three panels must be top-level windows with the
// expected modality.
TEST(InterfaceFile, EveryOutletAndCreatedViewIsInPlace) {
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    ASSERT_TRUE(controller.loadWindow());
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when the log holds at least one line.
    EXPECT_TRUE(fixture.log().lines().empty()) << fixture.log().lines().front();

    ASSERT_NE(controller.outlets().window, nullptr);
    EXPECT_NE(controller.outlets().resourceArrayController, nullptr);
    for (const OutletEntry& outlet : kOutletTable) {
        const QObject* found = outlet.get(controller.outlets());
        // ASSERT stops at the first missing outlet, so the objectName check below never reads
        // through a null pointer.
        ASSERT_NE(found, nullptr) << outlet.name;
        EXPECT_EQ(found->objectName(), outlet.name);
    }

    // Capture area: layer image in the background view, slots, marquee on top.
    EXPECT_EQ(controller.outlets().layerImageView->parentWidget(), controller.outlets().captureView);
    EXPECT_EQ(controller.outlets().layerResourceView->parentWidget(), controller.outlets().layerImageView);
    EXPECT_EQ(controller.outlets().layerMarqueeView->parentWidget(), controller.outlets().layerImageView);
    // Qt keeps a parent's widget children in stacking order, with later children drawn over
    // earlier ones. A smaller index for the slot view than for the marquee view therefore puts the
    // marquee on top.
    const QObjectList layerChildren = controller.outlets().layerImageView->children();
    EXPECT_LT(layerChildren.indexOf(controller.outlets().layerResourceView),
              layerChildren.indexOf(controller.outlets().layerMarqueeView));
    // Preview: grid, then coordinates on top.
    EXPECT_EQ(controller.outlets().previewResourceImageView->parentWidget(), controller.outlets().previewView);
    // The grid and the coordinates views are children of the preview image view, not of the
    // preview itself. Their order in this list decides which one is painted over the other.
    const QObjectList previewChildren = controller.outlets().previewResourceImageView->children();
    EXPECT_LT(previewChildren.indexOf(controller.outlets().previewGridView),
              previewChildren.indexOf(controller.outlets().previewCoordinatesView));

    // The panels are windows of their own.
    EXPECT_TRUE(controller.outlets().optionsPanel->isWindow());
    EXPECT_TRUE(controller.outlets().aboutPanel->isWindow());
    EXPECT_TRUE(controller.outlets().presetSavePanel->isWindow());
    // The options panel blocks every window of the application, while the about panel blocks only
    // its parent window.
    EXPECT_EQ(controller.outlets().optionsPanel->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(controller.outlets().aboutPanel->windowModality(), Qt::WindowModal);

    // A second load keeps the same window.
    QMainWindow* first = controller.outlets().window;
    // A second loadWindow must still succeed and leave the outlet pointing at the window the first
    // call made. A repeated load must never build a second window.
    EXPECT_TRUE(controller.loadWindow());
    EXPECT_EQ(controller.outlets().window, first);
}

// Each listed command must have an action. A fixed set of commands must carry the given shortcut.
// Every action found must be attached to at least one widget.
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
    // The map holds at most one entry per selector, so count is 0 or 1 here.
    for (const QString& command : commands) EXPECT_TRUE(actions.count(command)) << command.toStdString();

    // The texts are parsed into QKeySequence values, so the comparison below is between key
    // sequences, not between their spellings.
    const std::map<QString, QString> shortcuts{{"buildResourceAll", "Ctrl+B"}, {"saveIcon", "Ctrl+S"},
                                               {"openIcon", "Ctrl+O"},         {"applyResourceAll", "Ctrl+Return"},
                                               {"closeFilter", "Esc"},         {"zoomIn", "Ctrl+="},
                                               {"zoomOut", "Ctrl+-"},          {"zoomReset", "Ctrl+0"},
                                               {"showOptions", "Ctrl+,"}};
    for (const auto& [command, keys] : shortcuts) {
        // The ASSERT stops before at() could throw for a command that has no action.
        ASSERT_TRUE(actions.count(command)) << command.toStdString();
        EXPECT_EQ(actions.at(command)->shortcut(), QKeySequence(keys)) << command.toStdString();
    }
    // Every action is reachable from the menu bar.
    for (const auto& [command, action] : actions)
        EXPECT_FALSE(action->associatedObjects().isEmpty()) << command.toStdString();
}

// Every name the shipped file gives is answered: each "gwSelector" by a slot
// of the controller, each "gwSetting" by a default of defaults.plist, each
// child the controller looks up by object name by a child of that class, and
// each "gw" property is one the code reads there, with a value it knows (the
// console says nothing at load).
TEST(InterfaceFile, EveryNameInTheFileIsAnswered) {
    // Each control carrying a selector must have a matching slot, checked through hasCommandSlot.
    // Each setting key named in the window must be registered with the fixture's settings. No
    // optional outlet may be missing.
    test::WindowFixture fixture;
    MainController& controller = fixture.controller();
    ASSERT_TRUE(controller.loadWindow());
    EXPECT_TRUE(fixture.log().lines().empty()) << fixture.log().lines().front();
    int commandControlCount = 0;
    for (QObject* control : controller.outlets().window->findChildren<QObject*>()) {
        // property() returns an invalid QVariant only when the property was never set, so a
        // selector set to an empty text still counts as a command control.
        const QVariant selector = control->property(kSelectorProperty);
        if (!selector.isValid()) continue;
        ++commandControlCount;
        EXPECT_TRUE(hasCommandSlot(controller, selector.toString()))
            << control->objectName().toStdString() << " sends " << selector.toString().toStdString();
    }
    // This guards against a vacuous pass: if no control carried the property, the slot loop above
    // would check nothing.
    EXPECT_GT(commandControlCount, 0);
    EXPECT_EQ(unregisteredSettingKeys(*controller.outlets().window, fixture.settings()), QStringList());
    EXPECT_EQ(missingOptionalOutlets(controller.outlets()), QStringList());

    // closeFilter is wired: its action closes the window.
    controller.outlets().window->show();
    actionsBySelector(*controller.outlets().window).at("closeFilter")->trigger();
    EXPECT_FALSE(controller.outlets().window->isVisible());
    // isDone reports that closing the window ended the controller's run, not just that it hid the
    // window.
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
    // This collects the set of every selector that some control of the window sends, whatever kind
    // of object that control is.
    std::set<QString> sent;
    for (QObject* control : controller.outlets().window->findChildren<QObject*>())
        if (const QVariant selector = control->property(kSelectorProperty); selector.isValid())
            sent.insert(selector.toString());

    // commandSlots lists the controller's commands. The CommandWiring test below pins these down
    // as the object's own public slots taking no arguments.
    const QStringList commands = commandSlots(controller);
    // If commandSlots came back empty, the loop below would pass without checking anything.
    // Requiring one known command rules that out.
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

// A copy of the editor's resources whose interface file `edit` changes.
std::filesystem::path resourcesWithEditedInterface(const std::filesystem::path& folder,
                                                   const std::function<void(QString& text)>& edit) {
    // Copies the whole resource tree into the test's folder, so the edit never touches the shipped
    // interface file.
    const std::filesystem::path resources = folder / "Resources";
    std::filesystem::copy(test::editorResources(), resources, std::filesystem::copy_options::recursive);
    QFile file(QString::fromStdString((resources / "Glyphwright.ui").string()));
    // These checks use EXPECT rather than ASSERT because gtest's ASSERT macros can only appear in
    // functions returning void, and this one returns a path.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    edit(text);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile is closed when it goes out of scope at return, which flushes the edited text
    // before any caller loads it.
    file.write(text.toUtf8());
    return resources;
}

// ... with each `from` replaced by its `to`.
std::filesystem::path resourcesWithEditedInterface(const std::filesystem::path& folder,
                                                   const std::vector<std::pair<QString, QString>>& edits) {
    // Each `from` must occur in the text. QString::replace then changes every occurrence of it,
    // not only the first.
    return resourcesWithEditedInterface(folder, [&edits](QString& text) {
        for (const auto& [from, to] : edits) {
            EXPECT_TRUE(text.contains(from)) << from.toStdString();
            text.replace(from, to);
        }
    });
}

// Four mistakes are made at once: a selector value, a setting key, a spin box's object name and a
// menu's object name. The load must still succeed and log exactly one line for each mistake, in
// the order shown.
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
    // The button whose selector value was misspelt still exists but is disabled, because it names
    // no slot the controller has.
    auto* none = controller.outlets().window->findChild<QPushButton*>("clearAllSaveFormatsButton");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isEnabled());
}

// One mistake in a property of the file: an edit of one object (`from`, the
// first from the end of its opening tag, becomes `to`), the console line it gives at load
// (between "MainController: loadWindow: " and " in Glyphwright.ui") and the
// control as the load leaves it.
struct PropertyMistake {
    // This name becomes the test's name through the name generator given to
    // INSTANTIATE_TEST_SUITE_P, and PrintTo prints it too.
    const char* name;
    // The object name to search for. The edit is applied to the first `from` found after
    // `name="object">`.
    const char* object;
    std::pair<QString, QString> edit;
    const char* line;
    // Runs after the load to check how the edited control was left, given the loaded window and
    // the fixture's settings.
    std::function<void(QMainWindow& window, platform::Settings& settings)> expectControl;
};

// gtest finds this overload through argument-dependent lookup in the struct's namespace. Failure
// messages then show the mistake's name instead of a dump of the struct's bytes.
void PrintTo(const PropertyMistake& mistake, std::ostream* out) { *out << mistake.name; }

// Wraps a value the way the interface file writes its string properties, so the edits can match
// the file's exact text.
QString uiString(const char* value) { return QStringLiteral("<string notr=\"true\">%1</string>").arg(value); }

// `from` and `to` of an edit that gives the object a property.
std::pair<QString, QString> added(const char* property, const QString& value) {
    // `from` is ">", which the search starting at `name="object">` finds as the end of that
    // object's opening tag. The new property element is inserted right after it. stdset="0" is the
    // ui format's mark for a dynamic property.
    return {">", QStringLiteral(">\n<property name=\"%1\" stdset=\"0\">%2</property>").arg(property, value)};
}

// Throws instead of using ASSERT, because ASSERT cannot appear in a function that returns a
// reference. gtest reports the exception as a failure of the test.
template <typename Widget>
Widget& child(QMainWindow& window, const char* name) {
    auto* found = window.findChild<Widget*>(name);
    if (!found) throw std::runtime_error(std::string("no ") + name);
    return *found;
}

// The check box still shows its setting and edits it.
void expectClearPresetBound(QMainWindow& window, platform::Settings& settings) {
    auto& box = child<QCheckBox>(window, "clearPresetCheckBox");
    EXPECT_TRUE(box.isEnabled());
    // This passes only if the box is still enabled and the toggle writes back to
    // BehaviorClearPreset. In other words, the binding survives the added property.
    box.toggle();
    EXPECT_TRUE(settings.boolValue("BehaviorClearPreset"));
}

// Without a layer name, a control that follows it is disabled; this one is not.
void expectUseLayerNameEnabled(QMainWindow& window, platform::Settings&) {
    // The fixture sets no layer, so a box that followed layerNameIsAvailable would be disabled.
    // Being enabled shows the enabling rule was dropped.
    EXPECT_TRUE(child<QCheckBox>(window, "useLayerNameCheckBox").isEnabled());
}

// Each entry holds one edit of the file, the single console line it must give, and the state of
// the control after the load.
const PropertyMistake kPropertyMistakes[] = {
    {"MisspeltSelectorName",
     "clearAllSaveFormatsButton",
     {"\"gwSelector\"", "\"gwSeletor\""},
     "no use for the property gwSeletor of QPushButton clearAllSaveFormatsButton",
     [](QMainWindow& window, platform::Settings& settings) {
         // Left enabled, and sends nothing.
         auto& none = child<QPushButton>(window, "clearAllSaveFormatsButton");
         EXPECT_TRUE(none.isEnabled());
         // After the click SaveFormatIcns is still true, so no command ran and cleared the save
         // formats.
         none.click();
         EXPECT_TRUE(settings.boolValue("SaveFormatIcns"));
     }},
    {"MisspeltSettingName",
     "clearPresetCheckBox",
     {"\"gwSetting\"", "\"gwSettng\""},
     "no use for the property gwSettng of QCheckBox clearPresetCheckBox",
     [](QMainWindow& window, platform::Settings& settings) {
         child<QCheckBox>(window, "clearPresetCheckBox").toggle();
         // With the setting key's property misspelt, toggling the box no longer writes
         // BehaviorClearPreset, so the setting stays false.
         EXPECT_FALSE(settings.boolValue("BehaviorClearPreset"));
     }},
    {"NameInAnotherCase",
     "useLayerNameCheckBox",
     {"\"gwEnabledBy\"", "\"GwEnabledBy\""},
     "no use for the property GwEnabledBy of QCheckBox useLayerNameCheckBox",
     expectUseLayerNameEnabled},
    {"UnknownEnabledBy",
     "useLayerNameCheckBox",
     {uiString("layerNameIsAvailable"), uiString("layerNameAvailable")},
     "no meaning for the value layerNameAvailable of the property gwEnabledBy of QCheckBox useLayerNameCheckBox",
     expectUseLayerNameEnabled},
    {"UnknownColorKind",
     "backgroundColorButton",
     {uiString("color"), uiString("colour")},
     "no meaning for the value colour of the property gwSettingKind of QToolButton backgroundColorButton",
     [](QMainWindow& window, platform::Settings&) {
         // No swatch: the button shows no colour.
         auto& button = child<QToolButton>(window, "backgroundColorButton");
         // Neither the gwColor property nor an icon is set, so the button was given no colour at
         // all.
         EXPECT_FALSE(button.property("gwColor").isValid());
         EXPECT_TRUE(button.icon().isNull());
     }},
    {"UnknownByteKind",
     "alphaThresholdField",
     {uiString("byte"), uiString("byt")},
     "no meaning for the value byt of the property gwSettingKind of QSpinBox alphaThresholdField",
     [](QMainWindow& window, platform::Settings&) {
         // The threshold 0.5 shown as a plain number, round(0.5), not as the byte 127.
         EXPECT_EQ(child<QSpinBox>(window, "alphaThresholdField").value(), 1);
     }},
    {"ZeroScale",
     "overlayOpacityField",
     {"<double>100</double>", "<double>0</double>"},
     "no meaning for the value 0 of the property gwScale of QSpinBox overlayOpacityField",
     [](QMainWindow& window, platform::Settings&) {
         // The opacity 0.5 times 0, not 50 %.
         EXPECT_EQ(child<QSpinBox>(window, "overlayOpacityField").value(), 0);
     }},
    {"UnknownContentKeyPath",
     "groupWidthField",
     {uiString("resourceWidth"), uiString("resourceWidht")},
     "no meaning for the value resourceWidht of the property gwContent of QSpinBox groupWidthField",
     [](QMainWindow& window, platform::Settings&) {
         // A control whose content key path the group cannot answer is left disabled, not bound to
         // a wrong value.
         EXPECT_FALSE(child<QSpinBox>(window, "groupWidthField").isEnabled());
     }},
    {"UnknownContentEnabledKeyPath",
     "depth8bitCloneCheckBox",
     {"depth8bit.resourceIsCloneable<", "depth8bit.resourceIsClonable<"},
     "no meaning for the value depth8bit.resourceIsValid depth8bit.resourceIsClonable of the property "
     "gwContentEnabled of QCheckBox depth8bitCloneCheckBox",
     [](QMainWindow& window, platform::Settings&) {
         // One unknown path among the space-separated enabling paths is enough to leave the box
         // disabled. The console line repeats the whole value, known path included.
         EXPECT_FALSE(child<QCheckBox>(window, "depth8bitCloneCheckBox").isEnabled());
     }},
    {"ContentOutsideTheInspector", "clearPresetCheckBox", added("gwContent", uiString("resourceWidth")),
     "no use for the property gwContent of QCheckBox clearPresetCheckBox", expectClearPresetBound},
    {"SettingOnALabel", "appearanceTabLayoutLabel0", added("gwSetting", uiString("AppearanceBackgroundColor")),
     "no way to show the setting AppearanceBackgroundColor on QLabel appearanceTabLayoutLabel0",
     [](QMainWindow& window, platform::Settings&) {
         // The label keeps its text from the file. A setting cannot be shown on a label, so
         // nothing overwrote it.
         EXPECT_EQ(child<QLabel>(window, "appearanceTabLayoutLabel0").text(), "Background:");
     }},
    {"SettingOnAPlainWidget", "behaviorTab", added("gwSetting", uiString("BehaviorClearPreset")),
     "no way to show the setting BehaviorClearPreset on QWidget behaviorTab",
     [](QMainWindow& window, platform::Settings&) { EXPECT_TRUE(child<QWidget>(window, "behaviorTab").isEnabled()); }},
    {"SettingOnAnAction", "actionAbout", added("gwSetting", uiString("BehaviorClearPreset")),
     "no use for the property gwSetting of QAction actionAbout",
     [](QMainWindow& window, platform::Settings&) { EXPECT_TRUE(child<QAction>(window, "actionAbout").isEnabled()); }},
    {"KindOnACheckBox", "clearPresetCheckBox", added("gwSettingKind", uiString("byte")),
     "no use for the property gwSettingKind of QCheckBox clearPresetCheckBox", expectClearPresetBound},
    {"ScaleOnACheckBox", "clearPresetCheckBox", added("gwScale", "<double>100</double>"),
     "no use for the property gwScale of QCheckBox clearPresetCheckBox", expectClearPresetBound},
};

class InterfaceFileProperty : public ::testing::TestWithParam<PropertyMistake> {};

// Edits one occurrence in a copy of the file, loads it, and checks the log and the control. The
// log must hold exactly the entry's line, framed by the loader's prefix and suffix.
TEST_P(InterfaceFileProperty, AMistakeGivesItsConsoleLineAtLoadAndLeavesTheControlAsBefore) {
    const PropertyMistake& mistake = GetParam();
    testing::TemporaryFolder folder("gw-property-ui");
    const std::filesystem::path resources = resourcesWithEditedInterface(folder.path(), [&mistake](QString& text) {
        const qsizetype object = text.indexOf(QStringLiteral("name=\"%1\">").arg(mistake.object));
        const auto& [from, to] = mistake.edit;
        // A missing object gives -1, so the single check below covers both a missing object and a
        // `from` missing after it.
        const qsizetype at = object < 0 ? -1 : text.indexOf(from, object);
        // This ASSERT returns only from the lambda, leaving the text unedited; the failure is
        // still recorded for the test.
        ASSERT_GE(at, 0) << mistake.object;
        text.replace(at, from.size(), to);
    });
    test::WindowFixture fixture(resources);
    MainController& controller = fixture.controller();
    ASSERT_TRUE(controller.loadWindow());
    EXPECT_EQ(fixture.log().lines(), (std::vector<std::string>{std::string("MainController: loadWindow: ") +
                                                               mistake.line + " in Glyphwright.ui"}));
    mistake.expectControl(*controller.outlets().window, fixture.settings());
}

// The lambda names each instance after its entry, so the names in kPropertyMistakes must be unique
// and use only letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(EachMistake, InterfaceFileProperty, ::testing::ValuesIn(kPropertyMistakes),
                         [](const ::testing::TestParamInfo<PropertyMistake>& info) { return info.param.name; });

// Two required outlets are renamed. The load must fail and leave the window outlet null. The log
// must name each missing outlet before the final failure line, so the loader reports all of them
// rather than stopping at the first.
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
    // Counts calls of alpha. lastSender shows which control's signal reached the slot.
    int alphaCalls = 0;
    QObject* lastSender = nullptr;
public slots:
    void alpha() {
        ++alphaCalls;
        lastSender = sender();
    }
    // A slot with an argument cannot be a command, so a selector naming it stays unconnected.
    void withArgument(int) {}
private slots:
    // Private, so it is never offered as a command even though it takes no arguments.
    void hidden() {}
};

TEST(CommandWiring, ConnectsByNameAndDisablesTheRest) {
    // Widgets need an application object, so one must exist before the root widget is built.
    test::application();
    QWidget root;
    auto* wired = new QAction(&root);
    wired->setProperty(kSelectorProperty, "alpha");
    auto* missing = new QAction(&root);
    missing->setProperty(kSelectorProperty, "beta");
    auto* needsArgument = new QAction(&root);
    needsArgument->setProperty(kSelectorProperty, "withArgument");
    auto* plain = new QAction(&root);
    // Declared after root, so it is destroyed first. QObject's destructor drops the connections
    // made to it.
    Target target;

    auto* missingAgain = new QPushButton(&root);
    missingAgain->setProperty(kSelectorProperty, "beta");

    // "beta" appears once in the result although two controls send it, so each unconnected
    // selector is reported once. Both controls carrying it are disabled. The action with no
    // selector is left as it was.
    const QStringList unconnected = connectCommandsByName(root, target);
    EXPECT_EQ(unconnected, QStringList({"beta", "withArgument"}));
    EXPECT_FALSE(missingAgain->isEnabled());
    EXPECT_TRUE(wired->isEnabled());
    EXPECT_FALSE(missing->isEnabled());
    EXPECT_FALSE(needsArgument->isEnabled());
    EXPECT_TRUE(plain->isEnabled());
    wired->trigger();
    EXPECT_EQ(target.alphaCalls, 1);
    // sender() inside the slot is the triggered action, so the wiring connects each control's own
    // signal directly.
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
    // A selector that no control carries gives an empty list, not an error.
    EXPECT_EQ(commandControls(root, "gamma"), QList<QObject*>());
    for (QObject* control : std::initializer_list<QObject*>{action, button, popUp}) {
        const int before = target.alphaCalls;
        // For each kind that can be clicked, the click must reach alpha exactly once, with that
        // control as the sender.
        EXPECT_TRUE(clickCommandControl(*control));
        EXPECT_EQ(target.alphaCalls, before + 1);
        EXPECT_EQ(target.lastSender, control);
    }
    // A label has no click, so clickCommandControl returns false for it and alpha is not called.
    EXPECT_FALSE(clickCommandControl(*label));
    EXPECT_TRUE(commandControlEnabled(*action));
    // The "beta" action was disabled by the wiring because Target has no such slot.
    EXPECT_FALSE(commandControlEnabled(*other));
    button->setEnabled(false);
    // The button is still wired, yet it reads as disabled, so commandControlEnabled follows the
    // control's own enabled state.
    EXPECT_FALSE(commandControlEnabled(*button));
}

TEST(InterfaceFile, MissingFileGivesTheConsoleLineAndNoWindow) {
    testing::TemporaryFolder empty("gw-no-ui");
    // An empty folder serves as the resource folder, so Glyphwright.ui is not found.
    test::WindowFixture fixture(empty.path());
    EXPECT_FALSE(fixture.controller().loadWindow());
    EXPECT_EQ(fixture.controller().outlets().window, nullptr);
    ASSERT_FALSE(fixture.log().lines().empty());
    // Only the last line is pinned. Any lines the loader writes before the failure line are left
    // unchecked.
    EXPECT_EQ(fixture.log().lines().back(), "MainController: loadWindow: Failed to load Glyphwright.ui");
}

}  // namespace
}  // namespace gw::editor

#include "InterfaceFileTest.moc"

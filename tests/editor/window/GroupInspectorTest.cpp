// The inspector edits the selected group through its real controls: size,
// standard size, state, name, and each depth's slot and clone flag. Every edit
// reaches the model, the table and the modified mark; only a size change
// empties the group; the controls show what the model kept; Tab reaches them
// all; and a preset made this way is saved and comes back on the next run.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandWiring.hpp"
#include "GroupInspector.hpp"
#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "support/WindowTestSupport.hpp"

namespace gw::editor {
namespace {
namespace fs = std::filesystem;

// Resource columns of the table: 0 the 32-bit slot, 1 the 8-bit one.
constexpr int k8BitColumn = 1;

// One line per group in storage order: what a preset keeps of it.
std::vector<std::string> describe(const BQResourceContentArray& document) {
    std::vector<std::string> lines;
    for (const auto& group : document) {
        std::string line = group->resourceSizeName() + " state " + std::to_string(group->resourceState()) + " name '" +
                           group->resourceName() + "'";
        for (int depth = 3; depth >= 0; --depth) {
            const auto slot = group->contentForDepth(depth);
            if (!slot->resourceIsValid()) continue;
            line += " | " + std::string(slot->resourceDepthName()) + (slot->resourceIsClone() ? " clone" : "") +
                    " at " + std::to_string(slot->resourceOffsetX()) + "," + std::to_string(slot->resourceOffsetY());
        }
        lines.push_back(line);
    }
    return lines;
}

QAction* commandAction(QMainWindow& window, const char* selector) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->property(kSelectorProperty).toString() == selector) return action;
    return nullptr;
}

// The window on a 64 by 64 layer of opaque red, showing the shipped presets
// without the warnings about presets larger than the layer.
class GroupInspectorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.settings().setValue("SaveFileCount", 1);
        fixture.settings().setValue("BehaviorShowPresetWarnings", false);
        ASSERT_TRUE(controller().loadWindow());
        for (int i = 0; i < kSide * kSide; ++i) layer.insert(layer.end(), {200, 0, 0, 255});
        controller().setLayer(layer.data(), kSide, kSide, kSide * 4, "Layer");
        controller().setImage(
            documents::RGBAImage::initWithRGBA(layer.data(), {float(kSide), float(kSide)}, kSide * 4));
        controller().showWindow();
        QApplication::setActiveWindow(controller().outlets().window);
    }

    MainController& controller() { return fixture.controller(); }
    template <typename T>
    T& control(const char* name) {
        T* found = controller().outlets().window->findChild<T*>(QLatin1String(name));
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }
    QCheckBox& validBox(int bits) {
        return control<QCheckBox>(("depth" + std::to_string(bits) + "bitValidCheckBox").c_str());
    }
    QCheckBox& cloneBox(int bits) {
        return control<QCheckBox>(("depth" + std::to_string(bits) + "bitCloneCheckBox").c_str());
    }
    QSpinBox& widthField() { return control<QSpinBox>("groupWidthField"); }
    QSpinBox& heightField() { return control<QSpinBox>("groupHeightField"); }
    QLineEdit& nameField() { return control<QLineEdit>("groupNameField"); }
    QComboBox& stateControl() { return control<QComboBox>("groupStateControl"); }
    QComboBox& standardSizes() { return *controller().outlets().standardSizePopUpButton; }

    void clickAdd() { QTest::mouseClick(&control<QPushButton>("addGroupButton"), Qt::LeftButton); }
    // A click on the box's indicator.
    void click(QCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2)); }
    // Replaces the field's text by typing, then Return.
    void type(QWidget& field, const QString& text) {
        field.setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(&field)) {
            // What typing does, also for characters the test keyboard lacks.
            line->selectAll();
            line->insert(text);
        } else {
            qobject_cast<QSpinBox*>(&field)->selectAll();
            QTest::keyClicks(&field, text);
        }
        QTest::keyClick(&field, Qt::Key_Return);
    }
    // The user picks an item of a pop-up.
    void pick(QComboBox& popUp, int index) {
        popUp.setCurrentIndex(index);
        emit popUp.activated(index);
    }
    std::shared_ptr<BQResourceContent> selected() {
        return controller().outlets().resourceArrayController->arrangedObjectAt(
            controller().outlets().resourceTableView->selectedRow());
    }
    int rowOf(const std::shared_ptr<BQResourceContent>& group) {
        return controller().outlets().resourceArrayController->indexOfObject(group.get());
    }
    // What the table shows in a column of the group's row.
    QString cell(const std::shared_ptr<BQResourceContent>& group, int column) {
        QAbstractItemModel* model = controller().outlets().resourceTableView->model();
        return model->data(model->index(rowOf(group), column)).toString();
    }
    bool marked() {
        return !controller().outlets().presetsPopUpButton->itemIcon(controller().state()._presetIndex).isNull();
    }

    static constexpr int kSide = 64;
    test::WindowFixture fixture;
    std::vector<std::uint8_t> layer;
};

TEST_F(GroupInspectorWindow, EachEditReachesTheModelTheTableAndTheMarkAndOnlyASizeChangeEmptiesTheGroup) {
    clickAdd();
    const auto group = selected();
    ASSERT_TRUE(group);
    ASSERT_EQ(group, controller().state().resourceContentArray.back());
    EXPECT_EQ(widthField().value(), 32);
    EXPECT_EQ(standardSizes().currentText(), "32 × 32");
    BQResourceTableView& table = *controller().outlets().resourceTableView;

    struct Step {
        const char* what;
        std::function<void()> edit;
        std::function<void()> expect;
        bool empties;
    };
    const std::vector<Step> steps{
        {"8-bit on", [&] { click(validBox(8)); },
         [&] {
             EXPECT_EQ(group->depth8bit()->resourceIsValid(), 1);
             // A slot turned on starts as a clone of the deeper one.
             EXPECT_EQ(group->depth8bit()->resourceIsClone(), 1);
             EXPECT_TRUE(cloneBox(8).isChecked());
             EXPECT_TRUE(cloneBox(8).isEnabled());
             EXPECT_TRUE(controller().tableViewIsValidForResourceColumn(table, k8BitColumn, rowOf(group)));
             EXPECT_TRUE(controller().tableViewIsCloneForResourceColumn(table, k8BitColumn, rowOf(group)));
         },
         false},
        {"8-bit clone off", [&] { click(cloneBox(8)); },
         [&] {
             EXPECT_EQ(group->depth8bit()->resourceIsClone(), 0);
             EXPECT_FALSE(controller().tableViewIsCloneForResourceColumn(table, k8BitColumn, rowOf(group)));
         },
         false},
        {"8-bit clone on", [&] { click(cloneBox(8)); },
         [&] {
             EXPECT_EQ(group->depth8bit()->resourceIsClone(), 1);
             EXPECT_TRUE(controller().tableViewIsCloneForResourceColumn(table, k8BitColumn, rowOf(group)));
             controller().buildResourceGroup();  // the clone's image too, for the size change
             EXPECT_TRUE(group->depth8bit()->resourceImage());
         },
         false},
        {"name", [&] { type(nameField(), "Document"); },
         [&] {
             EXPECT_EQ(group->resourceName(), "Document");
             EXPECT_EQ(nameField().text(), "Document");
         },
         false},
        {"state", [&] { QTest::keyClick(&stateControl(), Qt::Key_Down); },
         [&] {
             EXPECT_EQ(group->resourceState(), 1);
             EXPECT_EQ(cell(group, 1), "Open/Drop");
             EXPECT_EQ(stateControl().currentText(), "Open/Drop");
         },
         false},
        {"width", [&] { type(widthField(), "20"); },
         [&] {
             EXPECT_EQ(group->resourceWidth(), 20);
             EXPECT_EQ(cell(group, 0), "20x32");
             EXPECT_FALSE(group->depth8bit()->resourceImage());
         },
         true},
        {"height", [&] { type(heightField(), "20"); },
         [&] {
             EXPECT_EQ(group->resourceHeight(), 20);
             EXPECT_EQ(cell(group, 0), "20x20");
             EXPECT_EQ(standardSizes().currentIndex(), 0);
             EXPECT_EQ(standardSizes().currentText(), "Choose…");
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Each step starts saved and built.
        controller().presets().setIsModifiedPreset(false);
        controller().buildResourceGroup();
        ASSERT_TRUE(group->depth32bit()->hasPixels());
        step.edit();
        step.expect();
        EXPECT_TRUE(controller().state()._resourceContentIsModified);
        EXPECT_TRUE(marked());
        EXPECT_EQ(selected(), group);
        EXPECT_EQ(group->depth32bit()->hasPixels(), !step.empties);
        EXPECT_EQ(group->depth32bit()->resourceImage() != nullptr, !step.empties);
    }
}

TEST_F(GroupInspectorWindow, TheControlsShowWhatTheModelKept) {
    clickAdd();
    const auto group = selected();
    // The deepest slot has nothing to be a clone of.
    EXPECT_FALSE(cloneBox(32).isEnabled());
    click(validBox(8));
    ASSERT_TRUE(cloneBox(8).isChecked());
    // Without the 32-bit slot the 8-bit one is a slot of its own again.
    click(validBox(32));
    EXPECT_EQ(group->depth32bit()->resourceIsValid(), 0);
    EXPECT_FALSE(cloneBox(8).isChecked());
    EXPECT_FALSE(cloneBox(8).isEnabled());
    EXPECT_EQ(group->depth8bit()->resourceIsClone(), 0);
    // An unused slot can be no clone either.
    EXPECT_FALSE(cloneBox(4).isEnabled());

    // 100 two-byte characters: the model keeps 63 of them, 126 bytes.
    type(nameField(), QString(100, QChar(0xE9)));
    EXPECT_EQ(nameField().text(), QString(63, QChar(0xE9)));
    EXPECT_EQ(group->resourceName().size(), 126u);

    // The standard sizes: the pop-up shows the group's square size, or "Choose…".
    pick(standardSizes(), standardSizes().findData(16));
    EXPECT_EQ(group->resourceWidth(), 16);
    EXPECT_EQ(widthField().value(), 16);
    EXPECT_EQ(heightField().value(), 16);
    pick(standardSizes(), 0);
    EXPECT_EQ(group->resourceWidth(), 16);
    EXPECT_EQ(standardSizes().currentText(), "16 × 16");
    type(heightField(), "48");
    EXPECT_EQ(standardSizes().currentText(), "Choose…");
    type(widthField(), "48");
    EXPECT_EQ(standardSizes().currentText(), "48 × 48");
    // Sizes from 1 to 4096: a number typed beyond them becomes the nearest
    // of the two, in the field and in the model, never a number not typed.
    struct Typed {
        const char* text;
        std::int32_t width;
    };
    for (const Typed typed : {Typed{"0", 1}, Typed{"4097", 4096}, Typed{"48", 48}, Typed{"1", 1}}) {
        SCOPED_TRACE(typed.text);
        type(widthField(), typed.text);
        EXPECT_EQ(group->resourceWidth(), typed.width);
        EXPECT_EQ(widthField().text(), QString::number(typed.width));
        EXPECT_EQ(cell(group, 0), QString::number(typed.width) + "x48");
    }

    // A state the pop-up has no item for.
    group->setResourceState(5);
    EXPECT_EQ(stateControl().currentIndex(), -1);
    group->setResourceState(0);
    EXPECT_EQ(stateControl().currentText(), "Normal");

    // Without a selected group there is nothing to edit.
    controller().outlets().resourceTableView->selectRow(-1);
    for (QWidget* field : std::initializer_list<QWidget*>{&widthField(), &heightField(), &nameField(), &stateControl(),
                                                          &validBox(32), &validBox(1), &cloneBox(8)})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_TRUE(nameField().text().isEmpty());
    EXPECT_EQ(standardSizes().currentText(), "Choose…");
    controller().outlets().resourceTableView->selectRow(rowOf(group));
    EXPECT_TRUE(nameField().isEnabled());
    EXPECT_EQ(widthField().value(), 1);
}

TEST_F(GroupInspectorWindow, OnlyReturnOrLeavingTheFieldAppliesASizeAndTypedTextGoesToTheGroupOnShow) {
    clickAdd();
    const auto added = selected();
    widthField().setFocus();
    widthField().selectAll();
    QTest::keyClicks(&widthField(), "40");
    EXPECT_EQ(added->resourceWidth(), 32) << "a size applied while it is being typed";
    QTest::keyClick(&widthField(), Qt::Key_Return);
    EXPECT_EQ(added->resourceWidth(), 40);

    // Typed but not applied when the selection moves on: it goes to the group typed for.
    nameField().setFocus();
    QTest::keyClicks(&nameField(), "Pending");
    const auto first = controller().outlets().resourceArrayController->arrangedObjectAt(0);
    ASSERT_NE(first, added);
    controller().outlets().resourceTableView->selectRow(0);
    EXPECT_EQ(added->resourceName(), "Pending");
    EXPECT_EQ(first->resourceName(), "");
    EXPECT_EQ(nameField().text(), "");
    EXPECT_EQ(widthField().value(), first->resourceWidth());
    // A name typed over the same one changes nothing.
    controller().presets().setIsModifiedPreset(false);
    type(nameField(), "");
    EXPECT_FALSE(controller().state()._resourceContentIsModified);
}

TEST_F(GroupInspectorWindow, TabReachesEveryInspectorControlFromTheTable) {
    clickAdd();
    const auto group = selected();
    for (const auto& slot : {group->depth8bit(), group->depth4bit(), group->depth1bit()})
        slot->setResourceIsValid(true);
    // The focus widget of a spin box is its line edit.
    const auto focused = [] {
        QWidget* widget = QApplication::focusWidget();
        if (widget && qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) widget = widget->parentWidget();
        return widget ? widget->objectName().toStdString() : std::string("none");
    };
    controller().outlets().resourceTableView->setFocus();
    ASSERT_EQ(focused(), "resourceTableView");
    std::vector<std::string> visited;
    while (visited.size() < 20 && (visited.empty() || visited.back() != "stepHeightField")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(focused());
    }
    const std::vector<std::string> expected{
        "addGroupButton",          "removeGroupButton",       "inspectorButton",        "groupWidthField",
        "groupHeightField",        "standardSizePopUpButton", "groupStateControl",      "groupNameField",
        "depth32bitValidCheckBox", "depth8bitValidCheckBox",  "depth8bitCloneCheckBox", "depth4bitValidCheckBox",
        "depth4bitCloneCheckBox",  "depth1bitValidCheckBox",  "depth1bitCloneCheckBox", "stepWidthField",
        "stepHeightField"};
    EXPECT_EQ(visited, expected);

    // Alt+Z goes to the size.
    QTest::keyClick(controller().outlets().window, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(focused(), "groupWidthField");
    // The space bar turns a slot off and on.
    validBox(4).setFocus();
    QTest::keyClick(&validBox(4), Qt::Key_Space);
    EXPECT_EQ(group->depth4bit()->resourceIsValid(), 0);
}

TEST_F(GroupInspectorWindow, APresetMadeFromNothingIsSavedAsAndFoundAgainOnTheNextRun) {
    commandAction(*controller().outlets().window, "newPreset")->trigger();
    ASSERT_TRUE(controller().state().resourceContentArray.empty());
    controller().outlets().presetSaveTextField->setText("Mine");
    controller().outlets().presetSavePanel->findChild<QPushButton*>("presetSaveOKButton")->click();
    ASSERT_EQ(controller().presets().presetName(), "Mine");

    clickAdd();
    type(widthField(), "20");
    type(heightField(), "24");
    type(nameField(), "Small");
    QTest::keyClick(&stateControl(), Qt::Key_Down);
    click(validBox(8));
    click(validBox(4));
    click(cloneBox(4));
    controller().nudgeMarqueeRight();  // the 32-bit slot, which the clone follows
    clickAdd();
    pick(standardSizes(), standardSizes().findData(16));
    click(validBox(1));
    click(validBox(32));
    const std::vector<std::string> made{
        "20x24 state 1 name 'Small' | 32-bit at 1,0 | 8-bit clone at 1,0 | 4-bit at 0,0",
        "16x16 state 0 name '' | 1-bit at 0,0"};
    ASSERT_EQ(describe(controller().state().resourceContentArray), made);

    commandAction(*controller().outlets().window, "saveAsPreset")->trigger();
    EXPECT_EQ(controller().outlets().presetSaveTextField->text(), "Mine copy");
    controller().outlets().presetSavePanel->findChild<QPushButton*>("presetSaveOKButton")->click();
    const fs::path saved = fixture.folder() / "data" / "Glyphwright" / "Mine copy.gwp";
    ASSERT_TRUE(fs::is_regular_file(saved));
    EXPECT_EQ(controller().presets().presetName(), "Mine copy");
    EXPECT_FALSE(controller().state()._resourceContentIsModified);
    EXPECT_FALSE(marked());

    // Loaded again from its file: the same document.
    ASSERT_TRUE(controller().presets().loadPresetFromPath(saved));
    EXPECT_EQ(describe(controller().state().resourceContentArray), made);
    controller().closeFilter();

    // The next run of the host opens on it, listed among the user's presets.
    platform::Settings settings("gw_editor_window_tests", fixture.settingsFile());
    MainController next(settings, test::editorResources());
    next.setWorkspace(std::make_shared<RecordingWorkspace>());
    ASSERT_TRUE(next.loadWindow());
    next.setLayer(layer.data(), kSide, kSide, kSide * 4, "Layer");
    next.showWindow();
    EXPECT_EQ(next.presets().presetName(), "Mine copy");
    EXPECT_GE(next.outlets().presetsPopUpButton->findText("Mine"), 0);
    EXPECT_EQ(describe(next.state().resourceContentArray), made);
    EXPECT_EQ(next.outlets().window->findChild<QLineEdit*>("groupNameField")->text(), "Small");
    next.closeFilter();
}

TEST(GroupInspectorFile, EveryContentKeyPathIsOneAGroupAnswers) {
    test::WindowFixture fixture;
    ASSERT_TRUE(fixture.controller().loadWindow());
    const auto group = BQResourceContent::create();
    int controls = 0;
    for (QWidget* widget : fixture.controller().outlets().propertiesBox->findChildren<QWidget*>()) {
        QStringList keyPaths = widget->property(kContentEnabledProperty).toString().split(' ', Qt::SkipEmptyParts);
        const QString keyPath = widget->property(kContentProperty).toString();
        if (keyPath.isEmpty()) continue;
        ++controls;
        keyPaths.append(keyPath);
        for (const QString& path : keyPaths)
            EXPECT_FALSE(group->valueForKeyPath(path.toStdString()).isNone()) << path.toStdString();
    }
    // Width, height, state, name, and on and clone for four depths.
    EXPECT_EQ(controls, 12);
    EXPECT_TRUE(fixture.log().lines().empty()) << fixture.log().lines().front();
}

}  // namespace
}  // namespace gw::editor

/*
 * Binds the inspector box's tagged controls to the group at the resource table's selected row. The
 * constructor collects each child widget that has a content key path and connects it by widget
 * type so that edits pass through apply. It also observes the model's key paths, so a model change
 * calls refresh, just as a table selection change does. refresh picks the group anew, first
 * committing a pending focused edit to the group that was on show, then pushes each value into its
 * control with signals blocked. The weak group_ lets a removed group lapse instead of being kept
 * alive.
 */
#include "GroupInspector.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <set>

#include "glyphwright/editor/core/EditingKeys.hpp"
#include "glyphwright/editor/core/GroupSizeLimit.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/platform/console_log.hpp"

namespace gw::editor {

namespace {

// Qt::SkipEmptyParts drops runs of spaces, so "a  b " yields two key paths, not four.
std::vector<std::string> splitOnSpaces(const QString& text) {
    std::vector<std::string> parts;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) parts.push_back(part.toStdString());
    return parts;
}

// Only checkable buttons count. A plain push button with a content key path is still collected,
// but it gets no connection and only its enabled state is shown.
QAbstractButton* checkBox(QWidget* widget) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    return button && button->isCheckable() ? button : nullptr;
}

}  // namespace

bool groupAnswersKeyPath(const QString& keyPath) {
    // The model names a key it lacks on the console; asking is not using it.
    const platform::LogCapture quiet;
    // The probe runs on a newly created group, so no document's group is read or changed.
    return !BQResourceContent::create()->valueForKeyPath(keyPath.toStdString()).isNone();
}

GroupInspector::GroupInspector(QWidget& box, ResourceArrayController& resources, BQResourceTableView& table,
                               QComboBox* standardSizes)
    : resources_(resources), table_(table), standardSizes_(standardSizes) {
    // findChildren walks all descendants, so controls nested in layouts and sub-boxes are found
    // too.
    for (QWidget* widget : box.findChildren<QWidget*>()) {
        const QString keyPath = widget->property(kContentProperty).toString();
        if (keyPath.isEmpty()) continue;
        controls_.push_back(
            {widget, keyPath.toStdString(), splitOnSpaces(widget->property(kContentEnabledProperty).toString())});
    }
    // Connecting starts only after the vector is filled. Each lambda captures its own copy of the
    // Control, so later growth of controls_ cannot leave it dangling.
    for (const Control& control : controls_) connectControl(control);
    // Picking "Choose…" changes nothing: the pop-up shows the group's size again.
    if (standardSizes_) connect(standardSizes_, &QComboBox::activated, this, &GroupInspector::refresh);
    // A reload of the table selects its row again, which tells of the group
    // there; a control is never disabled in between, which would take the
    // keyboard focus away from it.
    connect(table_.selectionModel(), &QItemSelectionModel::selectionChanged, this, &GroupInspector::refresh);
    // Observing and the first refresh come last, once every control is collected, so the controls
    // show the current group from the start.
    observeContent();
    refresh();
}

// Each observer from observeContent is removed here, because its callback captures this.
GroupInspector::~GroupInspector() {
    for (const auto id : observations_) resources_.removeObserver(id);
}

void GroupInspector::observeContent() {
    // A set is used so that a key path named by several controls, or named both as content and as
    // enabling, is observed only once.
    std::set<std::string> keyPaths;
    for (const Control& control : controls_) {
        keyPaths.insert(control.keyPath);
        keyPaths.insert(control.enabledBy.begin(), control.enabledBy.end());
    }
    const auto observe = [this](const std::string& keyPath) {
        observations_.push_back(
            resources_.addObserver(keyPath, {}, [this](const platform::KeyValueChange&) { refresh(); }));
    };
    for (const std::string& keyPath : keyPaths) observe(contentKeyPathTo(keyPath));
    // Set when the selection is cleared or the last group removed.
    observe("selectionIndex");
}

void GroupInspector::connectControl(const Control& control) {
    QWidget* widget = control.widget;
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // Only the width and height are clamped, from 1 to kLargestGroupSide; any other spin box
        // keeps the range given in the file.
        if (control.keyPath == "resourceWidth" || control.keyPath == "resourceHeight")
            spin->setRange(1, kLargestGroupSide);
        // Typing alone changes nothing: Return, leaving the field or the arrows apply.
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this,
                [this, control](int value) { apply(control, platform::Value(static_cast<std::int32_t>(value))); });
    } else if (auto* popUp = qobject_cast<QComboBox*>(widget)) {
        connect(popUp, &QComboBox::activated, this,
                [this, control](int index) { apply(control, platform::Value(static_cast<std::int32_t>(index))); });
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // editingFinished can come without a change to the text; apply's same-value check keeps an
        // unchanged text from being set.
        connect(line, &QLineEdit::editingFinished, this, [this, control, line] {
            apply(control, platform::Value(line->text().toStdString()));
            line->setModified(false);  // modified again only by typing
        });
    } else if (auto* check = checkBox(widget)) {
        connect(check, &QAbstractButton::toggled, this,
                [this, control](bool on) { apply(control, platform::Value(on)); });
    }
}

void GroupInspector::apply(const Control& control, const platform::Value& value) {
    if (const auto group = group_.lock()) {
        const platform::Value current = group->valueForKeyPath(control.keyPath);
        // The current value is read as the incoming value's type: text against text, bool against
        // bool, and anything else as 64-bit integers. So a spin box's 5 matches a stored 5
        // whatever the stored integer's width.
        const bool same = value.isString() ? current.toString() == value.toString()
                          : value.isBool() ? current.toBool() == value.toBool()
                                           : current.toInt64() == value.toInt64();
        // Setting only on a real change keeps an unchanged edit from sending a change notice.
        if (!same) group->setValueForKeyPath(value, control.keyPath);
    }
    // refresh runs even when nothing was set, so the control is brought back in step with the
    // model either way.
    refresh();
}

void GroupInspector::commitFocusedEdit() {
    // committing_ makes refresh return at once while the edit is applied. apply calls refresh, and
    // interpretText can emit valueChanged, so without the flag the group switch would be
    // re-entered.
    committing_ = true;
    for (const Control& control : controls_) {
        if (!control.widget->hasFocus()) continue;
        // Only a line edit with typing since it was last shown or applied is committed. A spin box
        // reads its text instead, which emits valueChanged only when the value differs.
        if (auto* line = qobject_cast<QLineEdit*>(control.widget); line && line->isModified()) {
            apply(control, platform::Value(line->text().toStdString()));
            line->setModified(false);
        } else if (auto* spin = qobject_cast<QSpinBox*>(control.widget)) spin->interpretText();
    }
    committing_ = false;
}

void GroupInspector::refresh() {
    if (committing_) return;
    auto group = resources_.arrangedObjectAt(table_.selectedRow());
    // For example, the width field holds a typed 40 and another row is clicked. selectionChanged
    // calls refresh, the new group differs from group_, and so 40 goes to the old group before it
    // leaves the display.
    if (group != group_.lock()) {
        // What is typed but not yet applied belongs to the group on show.
        commitFocusedEdit();
        // The row is read again because the commit changes the model and can change what sits at
        // the selected row.
        group = resources_.arrangedObjectAt(table_.selectedRow());
    }
    group_ = group;
    for (const Control& control : controls_) show(control, group.get());
    showStandardSize(group.get());
}

bool GroupInspector::revertTypedEdit(QWidget& field) {
    const auto control = std::find_if(controls_.begin(), controls_.end(),
                                      [&field](const Control& each) { return each.widget == &field; });
    if (control == controls_.end()) return false;
    // show sets the value with signals blocked, so the revert applies nothing; with no group left,
    // the field shows as it does for no group.
    show(*control, group_.lock().get());
    // selectAll leaves the value highlighted, so that the next typing replaces it.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&field)) spin->selectAll();
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        line->setModified(false);  // typing that gave the group's own text
        line->selectAll();
    }
    return true;
}

void GroupInspector::show(const Control& control, BQResourceContent* group) {
    QWidget* widget = control.widget;
    // QSignalBlocker holds back valueChanged, toggled and the like for this scope, so showing a
    // value never reaches apply.
    const QSignalBlocker quiet(widget);
    bool enabled = group != nullptr;
    // Every enabling path must be true. With no group, enabled is already false, so the && stops
    // before the null group is dereferenced.
    for (const std::string& keyPath : control.enabledBy) enabled = enabled && group->valueForKeyPath(keyPath).toBool();
    widget->setEnabled(enabled);
    const platform::Value value = group ? group->valueForKeyPath(control.keyPath) : platform::Value();
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // clear leaves the spin box blank when there is no group, instead of showing its minimum.
        if (!group) spin->clear();
        else spin->setValue(value.toInt32());
    } else if (auto* popUp = qobject_cast<QComboBox*>(widget)) {
        // A value without an item (an unknown state) shows the placeholder.
        const int index = value.toInt32(-1);
        // For example, a value of 5 on a pop-up with 3 items, or no group at all, gives index -1,
        // which shows no item.
        popUp->setCurrentIndex(group && index >= 0 && index < popUp->count() ? index : -1);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const QString text = QString::fromStdString(value.toString());
        // setText would reset the modified flag and move the cursor, so the text is compared
        // first. A field being typed in is then left alone when the model text is unchanged.
        if (line->text() != text) line->setText(text);
    } else if (auto* check = checkBox(widget)) {
        check->setChecked(value.toBool());
    }
}

void GroupInspector::showStandardSize(const BQResourceContent* group) {
    if (!standardSizes_) return;
    const QSignalBlocker quiet(standardSizes_);
    int index = 0;
    // Only a square group has a standard size. findData gives -1 for a side that is not in the
    // list, and max turns that into item 0; for example, a 48 by 48 group with no 48 item shows
    // item 0.
    if (group && group->resourceWidth() == group->resourceHeight())
        index = std::max(0, standardSizes_->findData(group->resourceWidth()));
    standardSizes_->setCurrentIndex(index);
}

}  // namespace gw::editor

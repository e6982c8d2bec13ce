#pragma once
// The inspector's controls for the group selected in the resource table: its
// width and height, the standard size it has, its state, its name, and for
// each depth whether the slot is on and whether it is a clone.
//
// A control of the inspector box names what it shows in the dynamic property
// "gwContent": a key path into the group ("resourceWidth",
// "depth8bit.resourceIsClone"). "gwContentEnabled" lists key paths, separated
// by spaces, that must all be true for the control to be enabled. Spin boxes
// hold numbers (applied with Return, on leaving the field or with the
// arrows; a width or height from 1 to the largest group side), pop-ups their
// index, line edits text and check boxes booleans.
// Edits go through the model's setters, whose change notices reach the
// controller's change handler; afterwards every control shows what the model
// kept.

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "InterfaceProperties.hpp"
#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/object.hpp"

class QComboBox;
class QWidget;

namespace gw::editor {

class BQResourceTableView;
class ResourceArrayController;

// Whether a group answers the key path (one the inspector's controls can name).
bool groupAnswersKeyPath(const QString& keyPath);

class GroupInspector : public QObject {
public:
    // The controls are box's children with "gwContent"; the group is the one
    // at the table's selected row. standardSizes (may be null) shows the
    // group's size among its items' data, or its first item.
    GroupInspector(QWidget& box, ResourceArrayController& resources, BQResourceTableView& table,
                   QComboBox* standardSizes);
    ~GroupInspector() override;

    // Shows the selected group; without one the controls are empty and disabled.
    void refresh();
    // Shows the group's value again in the field, in place of what was
    // typed and not applied; false when the field is none of the controls.
    bool revertTypedEdit(QWidget& field);

private:
    struct Control {
        QWidget* widget = nullptr;
        std::string keyPath;
        std::vector<std::string> enabledBy;
    };
    void connectControl(const Control& control);
    // Sets the shown group's value unless it holds it already.
    void apply(const Control& control, const platform::Value& value);
    // Applies the focused control's edit that Return has not applied yet.
    void commitFocusedEdit();
    void show(const Control& control, BQResourceContent* group);
    void showStandardSize(const BQResourceContent* group);
    void observeContent();

    ResourceArrayController& resources_;
    BQResourceTableView& table_;
    QComboBox* standardSizes_;
    std::vector<Control> controls_;
    std::vector<platform::ObservationId> observations_;
    // The group on show: edits go to it even when the selection moves on
    // while a field is being left.
    std::weak_ptr<BQResourceContent> group_;
    bool committing_ = false;
};

}  // namespace gw::editor

#pragma once
// The document as the resource table shows it: the groups of the controller's
// list in table order (sorted by the sort descriptors, largest area first
// until the user sorts by a column), and the selected group. The order is
// kept until the list's membership changes or rearrangeObjects() runs, so a
// group whose size changes stays at its row until then.
//
// Key-value observing: "content" is the list in storage order and
// "arrangedObjects" the table order, both as object lists, so observers can
// watch key paths such as "content.resourceWidth" through every group.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/object.hpp"

namespace gw::editor {

struct SortDescriptor {
    std::string key;
    bool ascending = true;
    // "compareResourceSizeName:" or "compareResourceStateName:" to compare
    // with the group's own comparator; empty to compare the values at key.
    std::string comparator;
    friend bool operator==(const SortDescriptor&, const SortDescriptor&) = default;
};

class ResourceArrayController : public platform::Object {
public:
    // Presents `content`, which must outlive the controller.
    explicit ResourceArrayController(BQResourceContentArray& content);

    BQResourceContentArray& content() { return content_; }
    const BQResourceContentArray& content() const { return content_; }

    // Sorts the list by the new descriptors at once.
    void setSortDescriptors(std::vector<SortDescriptor> descriptors);
    const std::vector<SortDescriptor>& sortDescriptors() const { return sortDescriptors_; }
    // Sorts the list again; equal groups keep their storage order.
    void rearrangeObjects();

    const BQResourceContentArray& arrangedObjects() const { return arranged_; }
    std::int32_t count() const { return static_cast<std::int32_t>(arranged_.size()); }
    // A row is usable when 0 <= row < count(); any other row gives null.
    std::shared_ptr<BQResourceContent> arrangedObjectAt(std::int32_t row) const;
    // Row of the group in table order, -1 when it is not there.
    std::int32_t indexOfObject(const BQResourceContent* group) const;

    // One group at most is selected. The selection follows the group when
    // the order changes and is dropped when the group leaves the list.
    std::int32_t selectionIndex() const;
    void setSelectionIndex(std::int32_t row);  // a row outside the table selects nothing
    void setSelectedObjects(const BQResourceContentArray& groups);
    BQResourceContentArray selectedObjects() const;

    // The list's membership is about to change / has changed: notices for
    // "content" and "arrangedObjects", and the new list is sorted.
    void contentWillChange();
    void contentDidChange();
    // True while those notices go out: observers of "content.KEY" then hear
    // of other groups, not of a change of a group's own properties.
    bool isAnnouncingMembershipChange() const { return announcingMembership_ > 0; }

    platform::Value valueForKey(std::string_view key) override;

private:
    BQResourceContentArray& content_;
    BQResourceContentArray arranged_;
    std::vector<SortDescriptor> sortDescriptors_;
    std::weak_ptr<BQResourceContent> selected_;
    int announcingMembership_ = 0;
};

}  // namespace gw::editor

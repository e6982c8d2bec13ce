/*
 * Keeps a sorted view of a borrowed group list and one selected group, and announces each change
 * through will/did notices on "content", "arrangedObjects" and "selectionIndex". Whoever changes
 * the list must bracket the change with contentWillChange and contentDidChange; the second call
 * rebuilds the sorted view. The selection is held weakly and turned into a row on each query, so a
 * group that has been destroyed or left the view reads as -1. A counter marks the span in which
 * the content notices go out.
 */
#include "glyphwright/editor/core/ResourceArrayController.hpp"

#include <algorithm>

namespace gw::editor {

namespace {

// -1, 0 or 1 as numbers or strings compare; none sorts first, as an absent
// value does.
int compareValues(const platform::Value& a, const platform::Value& b) {
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    if (a.isString() && b.isString()) {
        const int c = a.toString().compare(b.toString());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // Mixed kinds, such as a number against a string, compare equal, so stable sorting keeps their
    // order.
    return static_cast<int>(!a.isNone()) - static_cast<int>(!b.isNone());
}

int compareGroups(BQResourceContent& a, BQResourceContent& b, const SortDescriptor& descriptor) {
    int order = 0;
    // Two comparator names use the group's own comparison; any other descriptor compares the
    // values at its key path. A descending descriptor negates the result.
    if (descriptor.comparator == "compareResourceSizeName:") order = a.compareResourceSizeName(b);
    else if (descriptor.comparator == "compareResourceStateName:") order = a.compareResourceStateName(b);
    else order = compareValues(a.valueForKeyPath(descriptor.key), b.valueForKeyPath(descriptor.key));
    return descriptor.ascending ? order : -order;
}

}  // namespace

// The list is held by reference and must outlive the controller; the sorted view is built at once.
ResourceArrayController::ResourceArrayController(BQResourceContentArray& content) : content_(content) {
    rearrangeObjects();
}

void ResourceArrayController::setSortDescriptors(std::vector<SortDescriptor> descriptors) {
    sortDescriptors_ = std::move(descriptors);
    rearrangeObjects();
}

void ResourceArrayController::rearrangeObjects() {
    willChangeValueForKey("arrangedObjects");
    // Null entries are dropped from the copy. The stable sort leaves equal groups in storage
    // order, so with no descriptors the view is the storage order.
    arranged_ = content_;
    std::erase(arranged_, nullptr);
    std::stable_sort(arranged_.begin(), arranged_.end(), [this](const auto& a, const auto& b) {
        // Descriptors are tried in turn, and the first non-zero order decides.
        for (const SortDescriptor& descriptor : sortDescriptors_) {
            const int order = compareGroups(*a, *b, descriptor);
            if (order != 0) return order < 0;
        }
        return false;
    });
    didChangeValueForKey("arrangedObjects");
}

std::shared_ptr<BQResourceContent> ResourceArrayController::arrangedObjectAt(std::int32_t row) const {
    if (row < 0 || row >= count()) return nullptr;
    return arranged_[static_cast<std::size_t>(row)];
}

// Matches by pointer identity in the arranged view; -1 for null or for a group not in it.
std::int32_t ResourceArrayController::indexOfObject(const BQResourceContent* group) const {
    if (group == nullptr) return -1;
    const auto it = std::find_if(arranged_.begin(), arranged_.end(),
                                 [group](const auto& candidate) { return candidate.get() == group; });
    return it == arranged_.end() ? -1 : static_cast<std::int32_t>(it - arranged_.begin());
}

std::int32_t ResourceArrayController::selectionIndex() const { return indexOfObject(selected_.lock().get()); }

void ResourceArrayController::setSelectionIndex(std::int32_t row) {
    willChangeValueForKey("selectionIndex");
    // A row outside the view stores null, which clears the selection.
    selected_ = arrangedObjectAt(row);
    didChangeValueForKey("selectionIndex");
}

void ResourceArrayController::setSelectedObjects(const BQResourceContentArray& groups) {
    willChangeValueForKey("selectionIndex");
    selected_.reset();
    for (const auto& group : groups) {
        // Only the first group that is in the arranged view is selected; if none is, the selection
        // stays empty.
        if (indexOfObject(group.get()) >= 0) {
            selected_ = group;
            break;
        }
    }
    didChangeValueForKey("selectionIndex");
}

BQResourceContentArray ResourceArrayController::selectedObjects() const {
    const auto group = selected_.lock();
    if (!group || indexOfObject(group.get()) < 0) return {};
    return {group};
}

namespace {

// Counts one announcement for the life of the object (they may nest).
class Announcing {
public:
    explicit Announcing(int& depth) : depth_(depth) { ++depth_; }
    ~Announcing() { --depth_; }
    Announcing(const Announcing&) = delete;
    Announcing& operator=(const Announcing&) = delete;

private:
    int& depth_;
};

}  // namespace

void ResourceArrayController::contentWillChange() {
    // The counter is raised only for the notice itself.
    const Announcing announcing(announcingMembership_);
    willChangeValueForKey("content");
}

void ResourceArrayController::contentDidChange() {
    {
        const Announcing announcing(announcingMembership_);
        didChangeValueForKey("content");
    }
    // The view is rebuilt after the counter has dropped, so its arrangedObjects notices go out
    // outside the membership span.
    rearrangeObjects();
}

platform::Value ResourceArrayController::valueForKey(std::string_view key) {
    const auto list = [](const BQResourceContentArray& groups) {
        return platform::ObjectList(groups.begin(), groups.end());
    };
    if (key == "content") return list(content_);
    if (key == "arrangedObjects") return list(arranged_);
    if (key == "selectionIndex") return selectionIndex();
    return Object::valueForKey(key);
}

}  // namespace gw::editor

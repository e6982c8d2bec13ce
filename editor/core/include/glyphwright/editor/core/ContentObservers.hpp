#pragma once
// The window's observers of the document's groups: one handler for every key
// path of observedContentKeyPaths(), registered on the array controller in
// that order with both notices. While a preset replaces the document, the
// preset store holds back the observers of the groups' sizes.

#include <vector>

#include "glyphwright/platform/object.hpp"

namespace gw::editor {

class ResourceArrayController;

class ContentObservers {
public:
    // The array controller must outlive the observers.
    explicit ContentObservers(ResourceArrayController& resources) : resources_(resources) {}
    ~ContentObservers() { removeAll(); }
    ContentObservers(const ContentObservers&) = delete;
    ContentObservers& operator=(const ContentObservers&) = delete;

    // Registers the handler for every key path; called once.
    void observe(const platform::KeyValueHandler& handler);
    void removeAll();

    // They nest; without observers they do nothing.
    void suspendSizeObservers();
    void resumeSizeObservers();

private:
    ResourceArrayController& resources_;
    std::vector<platform::ObservationId> observations_;
    std::vector<platform::ObservationId> sizeObservations_;
};

}  // namespace gw::editor

/*
 * Registers one observer per observed content key path on the resources, keeping every returned id
 * so removeAll can detach them all. A second list holds only the size-path ids, so that those
 * alone can be paused and resumed, for example while a whole document is replaced. Calling observe
 * again without removeAll registers every path a second time.
 */
#include "glyphwright/editor/core/ContentObservers.hpp"

#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/core/ResourceCommands.hpp"

namespace gw::editor {

void ContentObservers::observe(const platform::KeyValueHandler& handler) {
    for (const std::string& keyPath : observedContentKeyPaths()) {
        const platform::ObservationId id =
            resources_.addObserver(keyPath, {.deliverNewValue = true, .deliverPrior = true}, handler);
        observations_.push_back(id);
        if (isSizeKeyPath(keyPath)) sizeObservations_.push_back(id);
    }
}

void ContentObservers::removeAll() {
    for (const platform::ObservationId id : observations_) resources_.removeObserver(id);
    observations_.clear();
    sizeObservations_.clear();
}

void ContentObservers::suspendSizeObservers() {
    for (const platform::ObservationId id : sizeObservations_) resources_.suspendObserver(id);
}

void ContentObservers::resumeSizeObservers() {
    for (const platform::ObservationId id : sizeObservations_) resources_.resumeObserver(id);
}

}  // namespace gw::editor

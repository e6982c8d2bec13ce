#pragma once
// The window controller's state without its widgets: the document, the
// editing flags, the stepping geometry, the apply code and the run's layer.
// MainController holds one; the rules in this library read and change it.

#include <cstdint>
#include <memory>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/geometry.hpp"

namespace gw::editor {

// Apply codes handed to the plug-in through filterType.
enum FilterType : std::int32_t {
    kFilterTypeNone = 0,
    kFilterTypeAll = 1,
    kFilterTypeGroup = 2,
    kFilterTypeResource = 3,
    kFilterTypeTemplate = 4,
};

struct ControllerState {
    // The document: one object per icon group, in storage order.
    BQResourceContentArray resourceContentArray;
    bool _resourceContentIsEditable = true;
    bool _resourceContentIsModified = false;
    platform::Point _resourceOrigin{0.0f, 0.0f};
    platform::Size _stepSize{10.0f, 10.0f};
    bool _presetInitialized = false;
    std::int32_t _presetIndex = -1;
    std::int32_t _filterType = kFilterTypeNone;
    bool _isDone = false;
    bool _hasErrors = false;
    std::int32_t _hostMajorVersion = 0;
    std::int32_t _hostMinorVersion = 0;
    // The run's layer: straight RGBA owned by the caller of ShowDialog, valid
    // only while it runs.
    const std::uint8_t* _layerImage = nullptr;
    std::int32_t _layerWidth = 0;
    std::int32_t _layerHeight = 0;
    std::int32_t _layerRowBytes = 0;
    const char* _layerName = nullptr;

    // Resource commands: every group's size when a size notice began, so the
    // notice after it empties only a group whose size really changed.
    struct GroupSize {
        std::weak_ptr<BQResourceContent> group;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    std::vector<GroupSize> _groupSizesBeforeChange;
};

}  // namespace gw::editor

// A host of filter plug-ins: holds the layer, fills the filter record,
// answers the property and handle suites and advanceState, and runs the
// selectors of one filter run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glyphwright/host/host_handles.hpp"
#include "glyphwright/host/rgba_image.hpp"
#include "glyphwright/platform/host_api/editor_bundle.h"
#include "glyphwright/platform/host_api/filter_interface.h"

namespace gw::host {

enum class DialogRequest {
    kShow,          // descriptor parameters with playInfo plugInDialogDisplay
    kDontShow,      // playInfo plugInDialogDontDisplay
    kNoDescriptor,  // no descriptor parameters at all
};

struct HostSettings {
    HostVersion version{12, 0, 0};
    std::string layerName;
    DialogRequest dialog = DialogRequest::kShow;
};

struct RunOutcome {
    int16_t selector = 0;  // the last selector called
    int16_t result = 0;    // the plug-in's result word, or the host's own error
    std::string problem;   // what went wrong, empty on success
    bool ok() const { return problem.empty(); }
};

class FilterHost {
public:
    // Continue is called at most this often in one run.
    static constexpr int kMaxContinueCalls = 1 << 16;
    static constexpr int16_t kPlanes = 4;

    FilterHost(RgbaImage layer, std::optional<GreyImage> selection, HostSettings settings);
    FilterHost(const FilterHost&) = delete;
    FilterHost& operator=(const FilterHost&) = delete;

    // parameters, prepare, start, continue until the rectangles are empty, finish.
    RunOutcome Run(PluginMainProc pluginMain);
    RunOutcome About(PluginMainProc pluginMain);

    // The layer as the run left it: the input where the plug-in wrote nothing.
    const RgbaImage& output() const { return output_; }
    const FilterRecord& record() const { return record_; }
    const HostHandles& handles() const { return handles_; }

    // Fills the requested rectangles; the callback behind record().advanceState.
    OSErr AdvanceState();
    OSErr GetProperty(PIType signature, PIType key, int32_t index, intptr_t* simpleProperty, Handle* complexProperty);

private:
    struct Buffer {
        VRect rect{};
        int16_t loPlane = 0;
        int16_t hiPlane = -1;
        std::vector<uint8_t> bytes;
        int32_t columnBytes = 0;
        int32_t rowBytes = 0;
    };

    void resetRecord();
    int16_t call(PluginMainProc pluginMain, int16_t selector);
    bool wantsData() const;
    bool requestUsable(const VRect& rect, int16_t loPlane, int16_t hiPlane) const;
    void fillPlanes(Buffer* buffer, const RgbaImage& from, const VRect& rect, int16_t lo, int16_t hi);
    void commitOutput();

    RgbaImage input_;
    // What the plug-in wrote; output_ is it blended over input_ by the selection.
    // Plug-ins are handed filtered_, so a pixel is never blended twice.
    RgbaImage filtered_;
    RgbaImage output_;
    std::optional<GreyImage> selection_;
    HostSettings settings_;
    HostHandles handles_;
    PropertyProcs propertyProcs_{};
    PIDescriptorParameters descriptor_{};
    intptr_t pluginData_ = 0;
    FilterRecord record_{};
    Buffer in_;
    Buffer out_;
    std::vector<uint8_t> mask_;
};

// The bounding rectangle of the selected (non-zero) values; empty when none.
VRect SelectionBounds(const GreyImage& selection);

}  // namespace gw::host

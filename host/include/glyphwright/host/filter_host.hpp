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
    int16_t selector = 0;    // the last selector called
    int16_t result = 0;      // the plug-in's result word, or the host's own error
    std::string problem;     // what went wrong, empty on success
    bool cancelled = false;  // the plug-in answered userCanceledErr: the layer is kept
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

    // The layer as a completed run left it: the input where the plug-in wrote
    // nothing, blended over the input by the selection where there is one.
    const RgbaImage& output() const { return filtered_; }
    // The output, handed over with the input let go: what is left to do
    // after a run, writing it, has the memory of both.
    RgbaImage TakeOutput();
    const FilterRecord& record() const { return record_; }
    const HostHandles& handles() const { return handles_; }

    // Fills the requested rectangles; the callback behind record().advanceState.
    OSErr AdvanceState();
    OSErr GetProperty(PIType signature, PIType key, int32_t index, intptr_t* simpleProperty, Handle* complexProperty);

private:
    // A rectangle of an image handed to the plug-in. All four planes are the
    // image's own rows (rowBytes the image's), so the layer is not copied
    // again; fewer planes are gathered into `copy`, and an output copy is
    // written back at the plug-in's next call.
    struct Buffer {
        VRect rect{};
        int16_t loPlane = 0;
        int16_t hiPlane = -1;
        std::vector<uint8_t> copy;
        uint8_t* data = nullptr;
        int32_t columnBytes = 0;
        int32_t rowBytes = 0;
    };

    void resetRecord();
    int16_t call(PluginMainProc pluginMain, int16_t selector);
    bool wantsData() const;
    bool requestUsable(const VRect& rect, int16_t loPlane, int16_t hiPlane) const;
    static void handOut(Buffer* buffer, RgbaImage& image, const VRect& rect, int16_t lo, int16_t hi);
    void commitOutput();
    void blendSelection();

    RgbaImage input_;
    // What the plug-in wrote, over a copy of the input; once the run is
    // complete, blended over input_ by the selection. Pixels outside the
    // selection come back from input_ then, whatever a plug-in wrote there.
    RgbaImage filtered_;
    std::optional<GreyImage> selection_;
    HostSettings settings_;
    HostHandles handles_;
    PropertyProcs propertyProcs_{};
    PIDescriptorParameters descriptor_{};
    intptr_t pluginData_ = 0;
    FilterRecord record_{};
    Buffer in_;
    Buffer out_;
};

// The bounding rectangle of the selected (non-zero) values; empty when none.
VRect SelectionBounds(const GreyImage& selection);

}  // namespace gw::host

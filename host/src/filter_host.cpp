/*
 * Drives one filter plug-in over an in-memory layer. Run fills the filter record and calls the
 * parameters, prepare and start selectors. It then loops on continue, answering each rectangle
 * request through AdvanceState, and ends with finish and a selection blend. Plug-in callbacks
 * reach the running host through currentHost, which Run sets for its duration alongside the handle
 * suite's current host. Requested areas are handed out as direct pointers into the layers or as
 * gathered copies, and commitOutput writes a gathered output copy back into filtered_ after every
 * plug-in call and before each new hand-out.
 */
#include "glyphwright/host/filter_host.hpp"

#include <algorithm>

namespace gw::host {
namespace {

// 1.0 in 16.16 fixed point, the only inputRate and maskRate that AdvanceState accepts.
constexpr Fixed kUnitRate = 0x10000;

// The host whose Run is in progress; while it is null, the callbacks below answer with errors.
FilterHost* currentHost = nullptr;

class ScopedHost {
public:
    // Saves the previous host and restores it on destruction, so nested or early-returning runs
    // leave the pointer as they found it.
    explicit ScopedHost(FilterHost* host) : previous_(currentHost) { currentHost = host; }
    ~ScopedHost() { currentHost = previous_; }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    FilterHost* previous_;
};

OSErr advanceStateProc() { return currentHost != nullptr ? currentHost->AdvanceState() : OSErr{filterBadParameters}; }

OSErr getPropertyProc(PIType signature, PIType key, int32_t index, intptr_t* simple, Handle* complex) {
    return currentHost != nullptr ? currentHost->GetProperty(signature, key, index, simple, complex)
                                  : OSErr{errPlugInPropertyUndefined};
}

// Zero-width or inverted rectangles count as empty; a plug-in withdraws a request by making its
// rectangle so.
bool isEmpty(const VRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Widened to int64 before subtracting, so right - left cannot overflow int32.
int64_t rectWidth(const VRect& r) { return int64_t{r.right} - r.left; }
int64_t rectHeight(const VRect& r) { return int64_t{r.bottom} - r.top; }

}  // namespace

VRect SelectionBounds(const GreyImage& selection) {
    // Starts inverted, with top at the height and bottom at 0, so the first selected value shrinks
    // and grows it into place; a single selected value at x 3, y 5 yields top 5, left 3, bottom 6,
    // right 4.
    VRect bounds{selection.height, selection.width, 0, 0};
    for (int32_t y = 0; y < selection.height; ++y) {
        for (int32_t x = 0; x < selection.width; ++x) {
            if (selection.values[static_cast<std::size_t>(y) * selection.width + x] == 0) continue;
            bounds.top = std::min(bounds.top, y);
            bounds.left = std::min(bounds.left, x);
            bounds.bottom = std::max(bounds.bottom, y + 1);
            bounds.right = std::max(bounds.right, x + 1);
        }
    }
    // With no non-zero value, the bounds stay inverted, and the empty rectangle {0, 0, 0, 0} is
    // returned in their place.
    return isEmpty(bounds) ? VRect{0, 0, 0, 0} : bounds;
}

FilterHost::FilterHost(RgbaImage layer, std::optional<GreyImage> selection, HostSettings settings)
    : input_(std::move(layer)), filtered_(input_), selection_(std::move(selection)), settings_(std::move(settings)) {
    propertyProcs_ = PropertyProcs{1, 2, getPropertyProc, nullptr};
}

void FilterHost::resetRecord() {
    record_ = FilterRecord{};
    record_.imageSize = VPoint{input_.height, input_.width};
    record_.planes = kPlanes;
    // The plug-in is asked to filter only the selection's bounding box; the mask values themselves
    // reach it through maskRect requests.
    record_.filterRect = selection_ ? SelectionBounds(*selection_) : VRect{0, 0, input_.height, input_.width};
    record_.haveMask = selection_.has_value();
    record_.advanceState = advanceStateProc;
    record_.propertyProcs = &propertyProcs_;
    record_.handleProcs = HostHandles::Procs();
    record_.data = &pluginData_;
    // kNoDescriptor leaves descriptorParameters null; the other two settings point it at
    // descriptor_, a member that lives as long as the record.
    if (settings_.dialog == DialogRequest::kNoDescriptor) {
        record_.descriptorParameters = nullptr;
    } else {
        descriptor_ = PIDescriptorParameters{0, 0, 0};
        descriptor_.playInfo = settings_.dialog == DialogRequest::kShow ? plugInDialogDisplay : plugInDialogDontDisplay;
        record_.descriptorParameters = &descriptor_;
    }
    // The old buffers are dropped, so nothing from a previous run is written back.
    in_ = Buffer{};
    out_ = Buffer{};
}

int16_t FilterHost::call(PluginMainProc pluginMain, int16_t selector) {
    int16_t result = noErr;
    // result starts as noErr, so a plug-in that never sets it is taken to have succeeded.
    pluginMain(selector, &record_, &pluginData_, &result);
    // Any gathered output copy the plug-in wrote during this call goes into filtered_ now, and
    // outData is cleared with it.
    commitOutput();
    return result;
}

bool FilterHost::wantsData() const {
    return !isEmpty(record_.inRect) || !isEmpty(record_.outRect) || (record_.haveMask && !isEmpty(record_.maskRect));
}

RunOutcome FilterHost::Run(PluginMainProc pluginMain) {
    ScopedHost scopedHost(this);
    HostHandles::ScopedCurrent scopedHandles(&handles_);
    resetRecord();
    RunOutcome outcome;
    // An empty selection is refused before the plug-in sees any selector.
    if (isEmpty(record_.filterRect)) {
        outcome.problem = "the selection is empty";
        return outcome;
    }
    auto failed = [&outcome](int16_t selector, int16_t result, const char* what) {
        outcome.selector = selector;
        outcome.result = result;
        // A cancel leaves problem empty, so ok() stays true with cancelled set; in either case
        // blendSelection is not reached.
        if (result == userCanceledErr) {
            outcome.cancelled = true;
        } else {
            outcome.problem = std::string(what) + " failed with result " + std::to_string(result);
        }
        return outcome;
    };
    for (int16_t selector :
         {int16_t{filterSelectorParameters}, int16_t{filterSelectorPrepare}, int16_t{filterSelectorStart}}) {
        outcome.selector = selector;
        if (const int16_t result = call(pluginMain, selector); result != noErr) {
            static constexpr const char* kNames[] = {"about", "parameters", "prepare", "start"};
            return failed(selector, result, kNames[selector]);
        }
    }
    for (int calls = 0;; ++calls) {
        // Counts continue calls, so a plug-in that keeps asking for data ends the run with a
        // problem after kMaxContinueCalls rounds instead of looping forever.
        if (calls == kMaxContinueCalls) {
            outcome.problem = "the plug-in never emptied its rectangles";
            return outcome;
        }
        // Requests left in the record by start or by the previous continue are filled before the
        // next continue call.
        if (wantsData()) {
            if (const OSErr error = AdvanceState(); error != noErr)
                return failed(filterSelectorContinue, error, "advanceState");
        }
        outcome.selector = filterSelectorContinue;
        if (const int16_t result = call(pluginMain, filterSelectorContinue); result != noErr) {
            return failed(filterSelectorContinue, result, "continue");
        }
        // The run ends once continue returns with every rectangle empty.
        if (!wantsData()) break;
    }
    outcome.selector = filterSelectorFinish;
    if (const int16_t result = call(pluginMain, filterSelectorFinish); result != noErr) {
        return failed(filterSelectorFinish, result, "finish");
    }
    // Runs only after finish succeeds; a failed or cancelled run leaves filtered_ unblended.
    blendSelection();
    return outcome;
}

RunOutcome FilterHost::About(PluginMainProc pluginMain) {
    AboutRecord about{nullptr};
    int16_t result = noErr;
    // The about selector gets its own AboutRecord, not the filter record, and neither the host
    // pointer nor the handle pointer is set for it.
    pluginMain(filterSelectorAbout, &about, &pluginData_, &result);
    RunOutcome outcome;
    outcome.selector = filterSelectorAbout;
    outcome.result = result;
    if (result != noErr) outcome.problem = "about failed with result " + std::to_string(result);
    return outcome;
}

bool FilterHost::requestUsable(const VRect& rect, int16_t loPlane, int16_t hiPlane) const {
    // An empty rectangle is a request for nothing, so its planes go unchecked.
    if (isEmpty(rect)) return true;
    return rect.left >= 0 && rect.top >= 0 && rect.right <= input_.width && rect.bottom <= input_.height &&
           loPlane >= 0 && loPlane <= hiPlane && hiPlane < kPlanes;
}

void FilterHost::handOut(Buffer* buffer, RgbaImage& image, const VRect& rect, int16_t lo, int16_t hi) {
    *buffer = Buffer{};
    buffer->rect = rect;
    buffer->loPlane = lo;
    buffer->hiPlane = hi;
    if (isEmpty(rect)) return;
    // With all four planes, the buffer points straight into the image's rows, so the plug-in's
    // output writes land in filtered_ at once.
    if (lo == 0 && hi == kPlanes - 1) {
        buffer->data = image.pixel(rect.left, rect.top);
        buffer->columnBytes = kPlanes;
        buffer->rowBytes = image.width * kPlanes;
        return;
    }
    // Fewer planes are packed tightly: planes 1 to 2 of a 10 by 3 rectangle give columnBytes 2,
    // rowBytes 20 and a 60-byte copy.
    buffer->columnBytes = hi - lo + 1;
    buffer->rowBytes = static_cast<int32_t>(rectWidth(rect) * buffer->columnBytes);
    buffer->copy.resize(static_cast<std::size_t>(rectHeight(rect) * buffer->rowBytes));
    uint8_t* target = buffer->copy.data();
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const uint8_t* source = image.pixel(x, y);
            for (int16_t plane = lo; plane <= hi; ++plane) *target++ = source[plane];
        }
    }
    buffer->data = buffer->copy.data();
}

OSErr FilterHost::AdvanceState() {
    // An output copy from the previous request is written back before it is replaced.
    commitOutput();
    FilterRecord& r = record_;
    r.inData = r.outData = r.maskData = nullptr;
    const bool maskWanted = r.haveMask && !isEmpty(r.maskRect);
    // A rectangle out of bounds or a bad plane range refuses the whole request, leaving all three
    // data pointers null.
    if (!requestUsable(r.inRect, r.inLoPlane, r.inHiPlane) || !requestUsable(r.outRect, r.outLoPlane, r.outHiPlane) ||
        (maskWanted && !requestUsable(r.maskRect, 0, 0))) {
        return filterBadParameters;
    }
    // Only unit sampling is offered.
    if ((!isEmpty(r.inRect) && r.inputRate != kUnitRate) || (maskWanted && r.maskRate != kUnitRate)) {
        return filterBadParameters;
    }
    handOut(&in_, input_, r.inRect, r.inLoPlane, r.inHiPlane);
    r.inData = in_.data;
    // Row and column sizes change only for a non-empty request; an empty one keeps the old values
    // beside a null pointer.
    if (in_.data != nullptr) {
        r.inRowBytes = in_.rowBytes;
        r.inColumnBytes = in_.columnBytes;
    }
    handOut(&out_, filtered_, r.outRect, r.outLoPlane, r.outHiPlane);
    r.outData = out_.data;
    if (out_.data != nullptr) {
        r.outRowBytes = out_.rowBytes;
        r.outColumnBytes = out_.columnBytes;
    }
    if (maskWanted) {
        // The selection's own rows: one plane, nothing to gather.
        const auto start = static_cast<std::size_t>(r.maskRect.top) * selection_->width + r.maskRect.left;
        r.maskData = selection_->values.data() + start;
        r.maskRowBytes = selection_->width;
    }
    return noErr;
}

void FilterHost::commitOutput() {
    if (!out_.copy.empty()) {
        const uint8_t* source = out_.copy.data();
        // Reads the copy in the order handOut packed it: row by row, pixel by pixel, planes lo to
        // hi. A direct buffer has no copy and skips this step.
        for (int32_t y = out_.rect.top; y < out_.rect.bottom; ++y) {
            for (int32_t x = out_.rect.left; x < out_.rect.right; ++x) {
                uint8_t* filtered = filtered_.pixel(x, y);
                for (int16_t plane = out_.loPlane; plane <= out_.hiPlane; ++plane) filtered[plane] = *source++;
            }
        }
    }
    // Dropping the buffer also clears outData, so after each call the plug-in has to request
    // output again through advanceState.
    out_ = Buffer{};
    record_.outData = nullptr;
}

void FilterHost::blendSelection() {
    if (!selection_) return;
    // In place, once: every pixel the run wrote is final by now.
    const std::vector<uint8_t>& selected = selection_->values;
    // Selection values and layer pixels share one index, so the selection must match the layer's
    // size. A weight of 255 keeps the filtered pixel, and 0 restores the input.
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const int weight = selected[i];
        if (weight == 255) continue;
        uint8_t* target = filtered_.pixels.data() + i * kPlanes;
        const uint8_t* original = input_.pixels.data() + i * kPlanes;
        for (int plane = 0; plane < kPlanes; ++plane) {
            const int blended = target[plane] * weight + original[plane] * (255 - weight);
            // Rounds to the nearest value: weight 128 over filtered 200 and input 0 gives 25600,
            // plus 127, divided by 255, which is 100.
            target[plane] = static_cast<uint8_t>((blended + 127) / 255);
        }
    }
}

RgbaImage FilterHost::TakeOutput() {
    // in_ may point into input_'s rows, so it is dropped along with input_; output() is empty
    // after this.
    input_ = RgbaImage{};
    in_ = Buffer{};
    return std::move(filtered_);
}

OSErr FilterHost::GetProperty(PIType signature, PIType key, int32_t index, intptr_t* simpleProperty,
                              Handle* complexProperty) {
    if (signature != kPhotoshopSignature) return errPlugInPropertyUndefined;
    switch (key) {
        case propVersion:
            if (simpleProperty == nullptr) return filterBadParameters;
            *simpleProperty = (intptr_t{settings_.version.major} << 16) | (intptr_t{settings_.version.minor} << 8) |
                              intptr_t{settings_.version.fix};
            return noErr;
        case propTargetLayerIndex:
            if (simpleProperty == nullptr) return filterBadParameters;
            *simpleProperty = 0;
            return noErr;
        case propLayerName:
            if (complexProperty == nullptr) return filterBadParameters;
            if (index != 0) return errPlugInPropertyUndefined;
            *complexProperty = handles_.NewWithBytes(settings_.layerName);
            return *complexProperty != nullptr ? noErr : filterBadParameters;
        default:
            return errPlugInPropertyUndefined;
    }
}

}  // namespace gw::host

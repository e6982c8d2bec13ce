// Creation, removal and the group-wide fields of resource groups.
#include <cstring>
#include <new>

#include "EngineInternal.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Counts at most kIMNameCapacity - 1 bytes, stopping at the first NUL, then zero-fills the whole
// buffer before copying. The stored name is therefore always NUL-terminated, and a null name
// becomes empty.
void CopyName(IMResourceGroup* group, const char* name) {
    const size_t length = name == nullptr ? 0 : strnlen(name, kIMNameCapacity - 1);
    std::memset(group->name, 0, sizeof group->name);
    if (length > 0) std::memcpy(group->name, name, length);
}

// Process-wide step size, shared by every group rather than kept per group.
struct StepGlobals {
    int32_t stepWidth = 0;
    int32_t stepHeight = 0;
};
StepGlobals globals;

}  // namespace

int32_t IMAddResourceGroup(int32_t width, int32_t height, int32_t state, const char* name, IMResourceGroup** group) {
    if (group == nullptr) return kIMErrInvalidGroup;
    // With nothrow new, failure gives null. *group is written before the check, so on allocation
    // failure the caller's pointer is null rather than left as it was.
    auto* record = new (std::nothrow) IMResourceGroup{};
    *group = record;
    if (record == nullptr) return kIMErrInvalidGroup;
    record->valid = 1;
    record->width = width;
    record->height = height;
    record->state = state;
    // Every slot is marked as having no color type explicitly, rather than relying on the zero
    // from value-initialisation to mean none.
    for (IMResource& slot : record->resources) slot.colorType = kIMColorTypeNone;
    CopyName(record, name);
    return 0;
}

int32_t IMRemoveResourceGroup(IMResourceGroup* group) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    // IMRemoveResource returns 0 for an absent slot, so every depth can be passed. Each existing
    // slot has its buffers freed before the group is deleted.
    for (int32_t depth = 0; depth < kIMNumDepths; ++depth) IMRemoveResource(group, depth);
    group->width = 0;
    group->height = 0;
    group->state = -1;
    group->name[0] = '\0';
    group->valid = 0;
    delete group;
    return 0;
}

// Reads the flag directly instead of going through IsValidGroup, so only null is special-cased.
int32_t IMResourceGroupIsValid(const IMResourceGroup* group) { return group == nullptr ? 0 : group->valid; }

int32_t IMResourceGroupWidth(const IMResourceGroup* group) { return IsValidGroup(group) ? group->width : 0; }

int32_t IMResourceGroupHeight(const IMResourceGroup* group) { return IsValidGroup(group) ? group->height : 0; }

int32_t IMResourceGroupState(const IMResourceGroup* group) { return IsValidGroup(group) ? group->state : 0; }

const char* IMResourceGroupName(const IMResourceGroup* group) { return IsValidGroup(group) ? group->name : nullptr; }

int32_t IMResourceGroupPixelsRowBytes(const IMResourceGroup* group) {
    if (!IsValidGroup(group)) return 0;
    // The row size is the buffer size of a one-row image of the group's width. An empty result
    // from PixelBufferSize, for a width it refuses, gives 0.
    const auto size = PixelBufferSize(group->width, 1);
    return size ? static_cast<int32_t>(*size) : 0;
}

int32_t IMResourceGroupPixelsSize(const IMResourceGroup* group) {
    // Unlike the other queries, there is no IsValidGroup check here. A size refused by
    // PixelBufferSize gives 0.
    const auto size = PixelBufferSize(group);
    return size ? static_cast<int32_t>(*size) : 0;
}

int32_t IMSetResourceGroupDimensions(IMResourceGroup* group, int32_t width, int32_t height) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    // Same dimensions return early and keep the buffers. Clearing rather than removing keeps each
    // slot's existence, clone flag, offsets and color type.
    if (width == group->width && height == group->height) return 0;
    // No buffer of the old size may ever be read as the new size.
    for (int32_t depth = 0; depth < kIMNumDepths; ++depth) IMClearResource(group, depth);
    group->width = width;
    group->height = height;
    return 0;
}

int32_t IMSetResourceGroupState(IMResourceGroup* group, int32_t state) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    group->state = state;
    return 0;
}

int32_t IMSetResourceGroupName(IMResourceGroup* group, const char* name) {
    if (!IsValidGroup(group)) return kIMErrInvalidGroup;
    CopyName(group, name);
    return 0;
}

const char* IMGetVersion() { return "1.0.0"; }

// Any values are stored as given, with no range check.
int32_t IMSetGlobalStep(int32_t width, int32_t height) {
    globals.stepWidth = width;
    globals.stepHeight = height;
    return 0;
}

int32_t IMGlobalStepWidth() { return globals.stepWidth; }

int32_t IMGlobalStepHeight() { return globals.stepHeight; }

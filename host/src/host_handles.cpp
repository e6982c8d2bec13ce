/*
 * Backs the handle suite with PIHandleRecords, owned by a map keyed by their own addresses, which
 * serve as the Handle values. The C callbacks in procs forward to whichever HostHandles a
 * ScopedCurrent has made current. When none is current, they answer null, 0 or
 * filterBadParameters. Each member checks a handle against the map first, so a handle never issued
 * or already disposed gets the same neutral answers.
 */
#include "glyphwright/host/host_handles.hpp"

namespace gw::host {
namespace {

HostHandles* current = nullptr;

Handle newProc(int32_t size) { return current != nullptr ? current->New(size) : nullptr; }
void disposeProc(Handle h) {
    if (current != nullptr) current->Dispose(h);
}
int32_t getSizeProc(Handle h) { return current != nullptr ? current->Size(h) : 0; }
OSErr setSizeProc(Handle h, int32_t size) {
    return current != nullptr ? current->SetSize(h, size) : OSErr{filterBadParameters};
}
Ptr lockProc(Handle h, Boolean) { return current != nullptr ? current->Lock(h) : nullptr; }
void unlockProc(Handle h) {
    if (current != nullptr) current->Unlock(h);
}

HandleProcs procs = {1, 6, newProc, disposeProc, getSizeProc, setSizeProc, lockProc, unlockProc};

}  // namespace

Handle HostHandles::New(int32_t size) {
    if (size < 0 || size > kMaxHandleSize) return nullptr;
    auto record = std::make_unique<PIHandleRecord>();
    record->bytes.resize(static_cast<std::size_t>(size));
    // The record's address is the handle, so one map lookup both validates it and finds its bytes.
    Handle handle = record.get();
    live_.emplace(handle, std::move(record));
    return handle;
}

Handle HostHandles::NewWithBytes(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(kMaxHandleSize)) return nullptr;
    Handle handle = New(static_cast<int32_t>(bytes.size()));
    // The size is checked before narrowing, so a string longer than int32 allows cannot wrap to a
    // small size.
    if (handle != nullptr) handle->bytes.assign(bytes.begin(), bytes.end());
    return handle;
}

// Erasing an unknown handle does nothing; erasing a live one frees its bytes, whether it is locked
// or not.
void HostHandles::Dispose(Handle handle) { live_.erase(handle); }

int32_t HostHandles::Size(Handle handle) const {
    return isLive(handle) ? static_cast<int32_t>(handle->bytes.size()) : 0;
}

OSErr HostHandles::SetSize(Handle handle, int32_t size) {
    // Refused while the handle is locked, because resizing could move the bytes that a Lock
    // pointer refers to.
    if (!isLive(handle) || size < 0 || size > kMaxHandleSize || handle->locks > 0) return filterBadParameters;
    handle->bytes.resize(static_cast<std::size_t>(size));
    return noErr;
}

Ptr HostHandles::Lock(Handle handle) {
    if (!isLive(handle)) return nullptr;
    ++handle->locks;
    return handle->bytes.data();
}

void HostHandles::Unlock(Handle handle) {
    // Unlocks beyond the locks taken are ignored, so the count never drops below zero.
    if (isLive(handle) && handle->locks > 0) --handle->locks;
}

HandleProcs* HostHandles::Procs() { return &procs; }

// The destructor restores the previous current host, so scopes nest.
HostHandles::ScopedCurrent::ScopedCurrent(HostHandles* handles) : previous_(current) { current = handles; }

HostHandles::ScopedCurrent::~ScopedCurrent() { current = previous_; }

}  // namespace gw::host

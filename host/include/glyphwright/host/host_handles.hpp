// The handle suite a host offers its plug-ins: blocks of bytes the host owns.
// Handles a plug-in passes back are checked against the live ones, so a
// stale or foreign handle is ignored instead of touching freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "glyphwright/platform/host_api/filter_interface.h"

struct PIHandleRecord {
    std::vector<char> bytes;
    int32_t locks = 0;
};

namespace gw::host {

class HostHandles {
public:
    // Caps a single handle; plug-ins of this kind need a few bytes.
    static constexpr int32_t kMaxHandleSize = 64 << 20;

    Handle New(int32_t size);
    Handle NewWithBytes(std::string_view bytes);
    void Dispose(Handle handle);
    int32_t Size(Handle handle) const;
    OSErr SetSize(Handle handle, int32_t size);
    Ptr Lock(Handle handle);
    void Unlock(Handle handle);

    std::size_t liveCount() const { return live_.size(); }
    bool isLive(Handle handle) const { return live_.contains(handle); }

    // The suite whose callbacks act on the host made current by ScopedCurrent.
    static HandleProcs* Procs();

    class ScopedCurrent {
    public:
        explicit ScopedCurrent(HostHandles* handles);
        ~ScopedCurrent();
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        HostHandles* previous_;
    };

private:
    std::unordered_map<Handle, std::unique_ptr<PIHandleRecord>> live_;
};

}  // namespace gw::host

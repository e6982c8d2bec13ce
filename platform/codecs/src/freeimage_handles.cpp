/*
 * Starts the image library once per process and wraps byte spans as its read-only memory streams.
 * A DecodingStream strips a PNG's undecoded chunks first and keeps that filtered copy next to the
 * stream that reads it, and StreamBytes views what a memory stream holds.
 */
#include "glyphwright/platform/codecs/freeimage_handles.hpp"

#include <limits>
#include <mutex>

#include "glyphwright/platform/codecs/png_chunks.hpp"

namespace gw::platform::codecs {

void EnsureFreeImageStarted() {
    static std::once_flag started;
    // call_once makes any concurrent first callers wait until the library has started.
    std::call_once(started, [] { FreeImage_Initialise(FALSE); });
}

MemoryPtr OpenMemoryReading(std::span<const std::uint8_t> bytes) {
    // Sizes beyond DWORD's range would be cut short by the cast below, so they get no stream.
    if (bytes.size() > std::numeric_limits<DWORD>::max()) return nullptr;
    // The library only reads from the stream; its interface is not const-correct.
    return MemoryPtr(FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
}

DecodingStream::DecodingStream(FREE_IMAGE_FORMAT format, std::span<const std::uint8_t> bytes) {
    if (format == FIF_PNG) {
        filtered_ = PngWithDecodedChunksOnly(bytes);
        // bytes now views the member filtered_, so the data stay valid for as long as this stream.
        bytes = filtered_;
    }
    memory_ = OpenMemoryReading(bytes);
}

std::span<const std::uint8_t> StreamBytes(FIMEMORY* stream) {
    BYTE* data = nullptr;
    DWORD size = 0;
    // An empty span for a null stream, a failed acquire or no buffer.
    if (stream == nullptr || !FreeImage_AcquireMemory(stream, &data, &size) || data == nullptr) return {};
    return {data, size};
}

}  // namespace gw::platform::codecs

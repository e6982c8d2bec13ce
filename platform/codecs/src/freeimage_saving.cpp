/*
 * Encodes a bitmap into bytes in memory. It hands the image library a table of I/O callbacks whose
 * handle is a MemoryFile, and each callback turns the library's item counts into byte counts on
 * that file. The file's bytes become the result only when saving succeeds and writes something.
 */
#include "glyphwright/platform/codecs/freeimage_saving.hpp"

#include "glyphwright/platform/codecs/freeimage_handles.hpp"
#include "glyphwright/platform/codecs/memory_file.hpp"

namespace gw::platform::codecs {

namespace {

MemoryFile& FileOf(fi_handle handle) { return *static_cast<MemoryFile*>(handle); }

unsigned DLL_CALLCONV ReadItems(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0) return 0;
    // Counts whole items only: 10 bytes read with size 4 report 2. A zero size returns early so
    // nothing is divided by zero.
    return static_cast<unsigned>(FileOf(handle).read(buffer, std::size_t{size} * count) / size);
}

unsigned DLL_CALLCONV WriteItems(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    // All items or none, since write stores every byte or nothing.
    return FileOf(handle).write(buffer, std::size_t{size} * count) ? count : 0;
}

int DLL_CALLCONV Seek(fi_handle handle, long offset, int origin) {
    // The library expects 0 on success and nonzero on failure, as fseek does.
    return FileOf(handle).seek(offset, origin) ? 0 : -1;
}

long DLL_CALLCONV Tell(fi_handle handle) { return static_cast<long>(FileOf(handle).position()); }

}  // namespace

std::optional<std::vector<std::uint8_t>> SaveToBytes(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags) {
    EnsureFreeImageStarted();
    if (bitmap == nullptr) return std::nullopt;
    FreeImageIO io{&ReadItems, &WriteItems, &Seek, &Tell};
    MemoryFile file;
    // An empty output counts as failure even when the library reports success.
    if (!FreeImage_SaveToHandle(format, bitmap, &io, &file, flags) || file.bytes().empty()) return std::nullopt;
    return file.take();
}

}  // namespace gw::platform::codecs

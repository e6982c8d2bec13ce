/*
 * Moves pixels between plain buffers and FreeImage bitmaps and streams. Index buffers are copied
 * into blank 8-bit bitmaps. Bytes are decoded into RGBA through a codecs decoding stream. Encoding
 * goes through codecs::SaveToBytes and is either returned as bytes or copied into a FreeImage
 * memory stream. Allocation and decoding start the library before their first FreeImage call.
 */
#include "glyphwright/documents/images/FreeImagePixels.hpp"

#include <cstring>

#include "glyphwright/platform/codecs/freeimage_saving.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"

namespace gw::documents {

namespace codecs = platform::codecs;

namespace {

// New bitmaps carry a default resolution; files without one must not get it,
// so the blank bitmap has none until a writer sets one. None when the pixels
// are missing or the sizes are empty.
BitmapPtr AllocateWithoutResolution(const uint8_t* pixels, int width, int height, int bitsPerPixel) {
    EnsureFreeImageStarted();
    if (pixels == nullptr || width < 1 || height < 1) return nullptr;
    BitmapPtr bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
    if (!bitmap) return nullptr;
    FreeImage_SetDotsPerMeterX(bitmap.get(), 0);
    FreeImage_SetDotsPerMeterY(bitmap.get(), 0);
    return bitmap;
}

}  // namespace

BitmapPtr BitmapFromIndices(const uint8_t* indices, int width, int height, std::size_t rowBytes) {
    BitmapPtr bitmap = AllocateWithoutResolution(indices, width, height, 8);
    if (!bitmap) return nullptr;
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps scanlines bottom-up, so source row y lands on scanline height-1-y: with
        // height 3, row 0 becomes scanline 2. Only width bytes of each row are copied, so any
        // padding past width in rowBytes is skipped.
        std::memcpy(FreeImage_GetScanLine(bitmap.get(), height - 1 - y),
                    indices + static_cast<std::size_t>(y) * rowBytes, static_cast<std::size_t>(width));
    }
    // Every palette entry starts black for the caller to fill.
    std::memset(FreeImage_GetPalette(bitmap.get()), 0, 256 * sizeof(RGBQUAD));
    return bitmap;
}

DecodedImage DecodeImage(FREE_IMAGE_FORMAT format, std::span<const uint8_t> bytes) {
    EnsureFreeImageStarted();
    DecodedImage image;
    // Empty input, and input over 0x7fffffff bytes, give an empty image with no pixels.
    if (bytes.empty() || bytes.size() > 0x7fffffffu) return image;
    const codecs::DecodingStream stream(format, bytes);
    if (!stream.get()) return image;
    BitmapPtr bitmap(FreeImage_LoadFromMemory(format, stream.get(), 0));
    if (!bitmap) return image;
    image.width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    image.height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    image.bitsPerPixel = static_cast<int>(FreeImage_GetBPP(bitmap.get()));
    image.rgba = RgbaFromBitmap(bitmap.get());
    return image;
}

MemoryPtr SaveToMemoryStream(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags) {
    const std::optional<std::vector<uint8_t>> bytes = codecs::SaveToBytes(format, bitmap, flags);
    if (!bytes) return nullptr;
    // The encoded bytes are copied into a new, growable FreeImage stream so callers get the stream
    // form. A short write drops the stream and gives null.
    MemoryPtr stream(FreeImage_OpenMemory(nullptr, 0));
    const auto size = static_cast<unsigned>(bytes->size());
    if (!stream || FreeImage_WriteMemory(bytes->data(), 1, size, stream.get()) != size) return nullptr;
    return stream;
}

std::optional<std::vector<uint8_t>> EncodeImage(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags) {
    return codecs::SaveToBytes(format, bitmap, flags);
}

}  // namespace gw::documents

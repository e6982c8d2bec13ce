/*
 * Converts between top-down RGBA rows and 32-bit library bitmaps, flipping the row order and
 * placing each channel at its FI_RGBA_* position. DecodeRgba chains the steps. It opens a decoding
 * stream and loads the bitmap, converting it to 32 bits only when needed. It then checks the size
 * against the expected one and copies the pixels out.
 */
#include "glyphwright/platform/codecs/rgba_pixels.hpp"

namespace gw::platform::codecs {

void CopyRgbaToBitmap(const std::uint8_t* rgba, std::size_t rowBytes, FIBITMAP* bitmap) {
    // The bitmap must have 32 bits per pixel, since each pixel is written as 4 bytes. rgba must
    // hold height rows rowBytes apart, each of at least 4 * width bytes.
    const std::size_t width = FreeImage_GetWidth(bitmap);
    const std::size_t height = FreeImage_GetHeight(bitmap);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* source = rgba + y * rowBytes;
        BYTE* target = FreeImage_GetScanLine(bitmap, static_cast<int>(height - 1 - y));
        for (std::size_t x = 0; x < width; ++x, source += 4, target += 4) {
            target[FI_RGBA_RED] = source[0];
            target[FI_RGBA_GREEN] = source[1];
            target[FI_RGBA_BLUE] = source[2];
            target[FI_RGBA_ALPHA] = source[3];
        }
    }
}

std::vector<std::uint8_t> RgbaFromBitmap(FIBITMAP* bitmap) {
    // Only 32-bit standard bitmaps are read, so anything else gives empty, as a null bitmap does.
    if (bitmap == nullptr || FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 32) return {};
    const std::size_t width = FreeImage_GetWidth(bitmap);
    const std::size_t height = FreeImage_GetHeight(bitmap);
    // A bitmap with zero width or height gives an empty vector as well.
    std::vector<std::uint8_t> rgba(width * height * 4);
    std::uint8_t* target = rgba.data();
    for (std::size_t y = 0; y < height; ++y) {
        const BYTE* source = FreeImage_GetScanLine(bitmap, static_cast<int>(height - 1 - y));
        for (std::size_t x = 0; x < width; ++x, source += 4, target += 4) {
            target[0] = source[FI_RGBA_RED];
            target[1] = source[FI_RGBA_GREEN];
            target[2] = source[FI_RGBA_BLUE];
            target[3] = source[FI_RGBA_ALPHA];
        }
    }
    return rgba;
}

BitmapPtr ConvertTo32BitRgba(FIBITMAP* bitmap) {
    if (!bitmap || !FreeImage_HasPixels(bitmap)) return nullptr;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    // Standard bitmaps and 16-bit RGB(A) convert straight to 32 bits. Any other type first becomes
    // a standard type, with scaling (TRUE), and then 32 bits.
    if (type == FIT_BITMAP || type == FIT_RGB16 || type == FIT_RGBA16) {
        return BitmapPtr(FreeImage_ConvertTo32Bits(bitmap));
    }
    // The intermediate bitmap is freed when standard leaves scope, after the 32-bit copy exists.
    const BitmapPtr standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
    return standard ? BitmapPtr(FreeImage_ConvertTo32Bits(standard.get())) : nullptr;
}

std::vector<std::uint8_t> DecodeRgba(FREE_IMAGE_FORMAT format, std::span<const std::uint8_t> data, std::uint32_t width,
                                     std::uint32_t height) {
    EnsureFreeImageStarted();
    // The stream must outlive the load, and for PNG it reads from the filtered copy it holds.
    const DecodingStream memory(format, data);
    if (!memory.get()) return {};
    BitmapPtr decoded(FreeImage_LoadFromMemory(format, memory.get(), 0));
    if (!decoded) return {};
    // Most icon images are 8-bit RGBA already and need no conversion.
    const bool rgba = FreeImage_GetImageType(decoded.get()) == FIT_BITMAP && FreeImage_GetBPP(decoded.get()) == 32;
    // Moving the decoded bitmap avoids a second copy when it is already 32-bit RGBA.
    const BitmapPtr converted = rgba ? std::move(decoded) : ConvertTo32BitRgba(decoded.get());
    // A size other than the expected one gives empty, even when decoding succeeded.
    if (!converted || FreeImage_GetWidth(converted.get()) != width || FreeImage_GetHeight(converted.get()) != height) {
        return {};
    }
    return RgbaFromBitmap(converted.get());
}

}  // namespace gw::platform::codecs

#include "glyphwright/testing/jpeg2000_streams.hpp"

#include <FreeImage.h>

#include <memory>

namespace gw::testing {

std::vector<std::uint8_t> EncodeJpeg2000(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                         Jpeg2000Container container, Jpeg2000Quality quality) {
    if (rgba.size() != std::size_t{width} * height * 4) return {};
    const std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)> bitmap(
        FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                           FI_RGBA_BLUE_MASK),
        &FreeImage_Unload);
    if (!bitmap) return {};
    for (std::uint32_t y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &rgba[(std::size_t{y} * width + x) * 4];
            row[x * 4 + FI_RGBA_RED] = pixel[0];
            row[x * 4 + FI_RGBA_GREEN] = pixel[1];
            row[x * 4 + FI_RGBA_BLUE] = pixel[2];
            row[x * 4 + FI_RGBA_ALPHA] = pixel[3];
        }
    }
    const std::unique_ptr<FIMEMORY, decltype(&FreeImage_CloseMemory)> memory(FreeImage_OpenMemory(),
                                                                             &FreeImage_CloseMemory);
    // The encoder's flags are its compression rate: 1 is lossless, 0 its default.
    const int rate = quality == Jpeg2000Quality::kLossless ? 1 : 0;
    const FREE_IMAGE_FORMAT format = container == Jpeg2000Container::kJp2File ? FIF_JP2 : FIF_J2K;
    if (!memory || !FreeImage_SaveToMemory(format, bitmap.get(), memory.get(), rate)) return {};
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || data == nullptr) return {};
    return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace gw::testing

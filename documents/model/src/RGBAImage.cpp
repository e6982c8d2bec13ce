#include "glyphwright/documents/RGBAImage.h"

#include <cmath>
#include <limits>

#include "glyphwright/platform/premultiply.hpp"

namespace gw::documents {

namespace {

// Largest bitmap we make; beyond it the platform could not make one either.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t{1} << 30;

}  // namespace

RGBAImage::RGBAImage(gw::platform::Size size, std::int32_t width, std::int32_t height, std::int32_t rowBytes)
    : size_(size),
      width_(width),
      height_(height),
      rowBytes_(rowBytes),
      pixels_(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height), 0) {}

std::uint8_t RGBAImage::premultiply(std::uint8_t value, std::uint8_t alpha) {
    return gw::platform::premultiplyTruncating(value, alpha);
}

RGBAImageRef RGBAImage::make(const std::uint8_t* pixels, gw::platform::Size size, std::int32_t rowBytes,
                             std::int32_t bytesPerPixel, Mode mode) {
    if (!pixels || bytesPerPixel < 4) return nullptr;
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return nullptr;
    if (size.width < 1.0f || size.height < 1.0f) return nullptr;
    if (size.width >= 2147483648.0f || size.height >= 2147483648.0f) return nullptr;
    const std::int64_t width = static_cast<std::int64_t>(size.width);
    const std::int64_t height = static_cast<std::int64_t>(size.height);
    // Every source pixel (and every destination row) must lie inside a row.
    if (rowBytes < width * 4 || rowBytes < (width - 1) * bytesPerPixel + 4) return nullptr;
    if (static_cast<std::int64_t>(rowBytes) * height > kMaxBitmapBytes) return nullptr;

    auto image = std::make_shared<RGBAImage>(size, static_cast<std::int32_t>(width),
                                             static_cast<std::int32_t>(height), rowBytes);
    const std::size_t stride = static_cast<std::size_t>(rowBytes);
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel);
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * stride;
        std::uint8_t* destination = image->pixels_.data() + static_cast<std::size_t>(y) * stride;
        for (std::int64_t x = 0; x < width; ++x, source += step, destination += 4) {
            const std::uint8_t a = source[3];
            switch (mode) {
                case Mode::RGBA:
                case Mode::RGBX:
                    destination[0] = premultiply(source[0], a);
                    destination[1] = premultiply(source[1], a);
                    destination[2] = premultiply(source[2], a);
                    destination[3] = mode == Mode::RGBA ? a : 255;
                    break;
                case Mode::XXXA: {
                    const std::uint8_t grey = premultiply(a, a);
                    destination[0] = grey;
                    destination[1] = grey;
                    destination[2] = grey;
                    destination[3] = 255;
                    break;
                }
            }
        }
    }
    return image;
}

RGBAImageRef RGBAImage::initWithRGBA(const std::uint8_t* rgba, gw::platform::Size size, std::int32_t rowBytes) {
    return make(rgba, size, rowBytes, 4, Mode::RGBA);
}

RGBAImageRef RGBAImage::initWithRGBX(const std::uint8_t* rgba, gw::platform::Size size, std::int32_t rowBytes) {
    return make(rgba, size, rowBytes, 4, Mode::RGBX);
}

RGBAImageRef RGBAImage::initWithXXXA(const std::uint8_t* rgba, gw::platform::Size size, std::int32_t rowBytes) {
    return make(rgba, size, rowBytes, 4, Mode::XXXA);
}

RGBAImageRef RGBAImage::initWithRGBAX(const std::uint8_t* pixels, gw::platform::Size size, std::int32_t rowBytes,
                                      std::int32_t bytesPerPixel) {
    return make(pixels, size, rowBytes, bytesPerPixel, Mode::RGBA);
}

}  // namespace gw::documents

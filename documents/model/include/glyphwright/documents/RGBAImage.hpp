#pragma once
// Platform image built from an RGBA buffer: one 8-bit, 4-sample, non-planar,
// device-RGB bitmap with premultiplied samples, owning its own memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/platform/geometry.hpp"
#include "glyphwright/platform/object.hpp"

namespace gw::documents {

class RGBAImage;
using RGBAImageRef = std::shared_ptr<RGBAImage>;

class RGBAImage : public gw::platform::Object {
public:
    // Each gives none when no image of that size can be made, or when the
    // row bytes are below width*4 (or below what the source pixels need).
    // The caller's buffer is only read, and only during the call.
    static RGBAImageRef initWithRGBA(const std::uint8_t* rgba, gw::platform::Size size, std::int32_t rowBytes);
    static RGBAImageRef initWithRGBX(const std::uint8_t* rgba, gw::platform::Size size, std::int32_t rowBytes);
    static RGBAImageRef initWithXXXA(const std::uint8_t* rgba, gw::platform::Size size, std::int32_t rowBytes);
    // Reads red, green, blue, alpha at the start of every bytesPerPixel-byte
    // source pixel; bytesPerPixel below 4 is refused.
    static RGBAImageRef initWithRGBAX(const std::uint8_t* pixels, gw::platform::Size size, std::int32_t rowBytes,
                                      std::int32_t bytesPerPixel);

    // Premultiplied sample: trunc(v / 255 * a) in single precision.
    static std::uint8_t premultiply(std::uint8_t value, std::uint8_t alpha);

    gw::platform::Size size() const { return size_; }
    std::int32_t pixelsWide() const { return width_; }
    std::int32_t pixelsHigh() const { return height_; }
    std::int32_t bytesPerRow() const { return rowBytes_; }
    std::int32_t bitsPerSample() const { return 8; }
    std::int32_t samplesPerPixel() const { return 4; }
    bool hasAlpha() const { return true; }
    bool isPlanar() const { return false; }
    bool isPremultiplied() const { return true; }
    const char* colorSpaceName() const { return "NSDeviceRGBColorSpace"; }
    // bytesPerRow * pixelsHigh bytes, red, green, blue, alpha per pixel.
    const std::uint8_t* bitmapData() const { return pixels_.get(); }
    std::uint8_t* bitmapData() { return pixels_.get(); }
    // The four samples of pixel (x, y); the caller keeps x and y inside the image.
    const std::uint8_t* pixelAt(std::int32_t x, std::int32_t y) const {
        return pixels_.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes_) +
               static_cast<std::size_t>(x) * 4;
    }

    // The image initWithRGBA makes of the straight samples `fill` writes into
    // the image's own bytesPerRow * pixelsHigh buffer, every byte of it; they
    // are premultiplied where they lie, with no second buffer. Null, without
    // calling `fill`, for a size initWithRGBA refuses; null when `fill` fails.
    static RGBAImageRef initWithRGBAWrittenBy(gw::platform::Size size, std::int32_t rowBytes,
                                              const std::function<bool(std::uint8_t* pixels)>& fill);

    enum class Mode { RGBA, RGBX, XXXA };
    // An image of that size whose samples are all 0.
    RGBAImage(gw::platform::Size size, std::int32_t width, std::int32_t height, std::int32_t rowBytes);

private:
    // Samples left for the caller to write, every one of them.
    struct Unfilled {};
    RGBAImage(Unfilled, gw::platform::Size size, std::int32_t width, std::int32_t height, std::int32_t rowBytes);

    static RGBAImageRef make(const std::uint8_t* pixels, gw::platform::Size size, std::int32_t rowBytes,
                             std::int32_t bytesPerPixel, Mode mode);

    gw::platform::Size size_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t rowBytes_;
    std::unique_ptr<std::uint8_t[]> pixels_;
};

}  // namespace gw::documents

/*
 * Builds premultiplied RGBA images from caller pixels, either copied from a source buffer by make
 * or written in place by a fill callback. A shared 256 x 256 table, indexed by alpha then value,
 * holds RGBAImage::premultiply of every sample. The row functions read that table, with short
 * paths for clear pixels and, when full alpha leaves values unchanged, for opaque ones.
 * checkedDimensions bounds the size, row length and total bytes before any buffer is made. Both
 * builders leave the bytes past each row's pixels at zero.
 */
#include "glyphwright/documents/RGBAImage.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "glyphwright/platform/premultiply.hpp"

namespace gw::documents {

namespace {

// Largest bitmap we make; beyond it the platform could not make one either.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t{1} << 30;

using PremultipliedSamples = std::array<std::array<std::uint8_t, 256>, 256>;

// RGBAImage::premultiply of every sample, by alpha then value: images are premultiplied a pixel at
// a time, and a look-up costs less than the float arithmetic.
const PremultipliedSamples& premultipliedSamples() {
    // Built on the first call only; C++ runs a function-local static's initialiser once even when
    // threads call at the same time. It takes 65536 bytes.
    static const PremultipliedSamples table = [] {
        PremultipliedSamples samples{};
        for (std::size_t alpha = 0; alpha < 256; ++alpha)
            for (std::size_t value = 0; value < 256; ++value)
                samples[alpha][value] =
                    RGBAImage::premultiply(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(alpha));
        return samples;
    }();
    return table;
}

// Callers pass values that checkedDimensions has already bounded to at most 1 << 30 bytes.
std::size_t byteCount(std::int32_t rowBytes, std::int32_t height) {
    return static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
}

struct Dimensions {
    std::int64_t width;
    std::int64_t height;
};

// The pixel size of an image of `size` whose rows of `rowBytes` hold pixels of
// `bytesPerPixel` bytes, or nothing for a size no image is made of.
std::optional<Dimensions> checkedDimensions(gw::platform::Size size, std::int32_t rowBytes,
                                            std::int32_t bytesPerPixel) {
    // Each pixel's alpha is read at source[3], so a pixel needs at least four bytes.
    if (bytesPerPixel < 4) return std::nullopt;
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return std::nullopt;
    // NaN and infinities are gone by here, so these comparisons and the later truncation are
    // defined.
    if (size.width < 1.0f || size.height < 1.0f) return std::nullopt;
    // Sides below 2^31 truncate to values that fit the int32 fields of RGBAImage.
    if (size.width >= 2147483648.0f || size.height >= 2147483648.0f) return std::nullopt;
    // Truncates toward zero, so 16.7 gives 16.
    const std::int64_t width = static_cast<std::int64_t>(size.width);
    const std::int64_t height = static_cast<std::int64_t>(size.height);
    // Every source pixel (and every destination row) must lie inside a row.
    if (rowBytes < width * 4 || rowBytes < (width - 1) * bytesPerPixel + 4) return std::nullopt;
    // Both factors are below 2^31, so the 64-bit product cannot overflow.
    if (static_cast<std::int64_t>(rowBytes) * height > kMaxBitmapBytes) return std::nullopt;
    return Dimensions{width, height};
}

// Whether premultiplying by full alpha keeps every value, so that opaque pixels can be copied.
bool opaqueKeepsValues(const PremultipliedSamples& samples) {
    // The table comes from the platform's premultiply, so the identity of its alpha-255 row is
    // checked at run time.
    for (std::size_t value = 0; value < 256; ++value)
        if (samples[255][value] != value) return false;
    return true;
}

// One row of RGBAImage::make. Most pixels of an icon are opaque or clear:
// those take the short way, with the bytes the look-up would give.
template <RGBAImage::Mode mode>
void premultiplyRow(const PremultipliedSamples& premultiplied, const std::uint8_t* source, std::size_t step,
                    std::uint8_t* destination, std::int64_t width) {
    // Worked out once for each mode, on that mode's first call.
    static const bool copyOpaque = opaqueKeepsValues(premultiplied);
    for (std::int64_t x = 0; x < width; ++x, source += step, destination += 4) {
        const std::uint8_t a = source[3];
        // XXXA output depends on alpha alone, so it always takes the look-up.
        if constexpr (mode != RGBAImage::Mode::XXXA) {
            // The direct copy writes the same bytes as the look-up would, because the alpha-255
            // row has been checked to be identity.
            if (a == 255 && copyOpaque) {
                destination[0] = source[0];
                destination[1] = source[1];
                destination[2] = source[2];
                destination[3] = 255;
                continue;
            }
            if (a == 0) {  // value * 0 is 0 whatever the value
                std::memset(destination, 0, 3);
                // RGBX always writes an opaque pixel, even for a clear source, and RGBA keeps
                // alpha 0.
                destination[3] = mode == RGBAImage::Mode::RGBA ? 0 : 255;
                continue;
            }
        }
        const std::array<std::uint8_t, 256>& byAlpha = premultiplied[a];
        if constexpr (mode == RGBAImage::Mode::XXXA) {
            // The alpha premultiplied by itself becomes an opaque grey, the same in all three
            // channels.
            const std::uint8_t grey = byAlpha[a];
            destination[0] = grey;
            destination[1] = grey;
            destination[2] = grey;
            destination[3] = 255;
        } else {
            destination[0] = byAlpha[source[0]];
            destination[1] = byAlpha[source[1]];
            destination[2] = byAlpha[source[2]];
            destination[3] = mode == RGBAImage::Mode::RGBA ? a : 255;
        }
    }
}

// A row premultiplied where it lies. Opaque pixels are left untouched (not even
// rewritten) when full alpha keeps every value, clear ones become zero.
void premultiplyRowInPlace(const PremultipliedSamples& premultiplied, std::uint8_t* row, std::int64_t width) {
    static const bool copyOpaque = opaqueKeepsValues(premultiplied);
    for (std::int64_t x = 0; x < width; ++x, row += 4) {
        const std::uint8_t a = row[3];
        // A skipped pixel keeps the bytes the fill wrote, alpha 255 included.
        if (a == 255 && copyOpaque) continue;
        if (a == 0) {
            // All four bytes are zeroed, so colour left behind under alpha 0 is cleared.
            std::memset(row, 0, 4);
            continue;
        }
        // Alpha stays as written, because only the colour channels are replaced.
        const std::array<std::uint8_t, 256>& byAlpha = premultiplied[a];
        row[0] = byAlpha[row[0]];
        row[1] = byAlpha[row[1]];
        row[2] = byAlpha[row[2]];
    }
}

}  // namespace

// make_unique value-initialises the array, so every byte starts at zero.
RGBAImage::RGBAImage(gw::platform::Size size, std::int32_t width, std::int32_t height, std::int32_t rowBytes)
    : size_(size),
      width_(width),
      height_(height),
      rowBytes_(rowBytes),
      pixels_(std::make_unique<std::uint8_t[]>(byteCount(rowBytes, height))) {}

// The Unfilled tag leaves the bytes indeterminate, so the caller must write each byte before
// anything reads it.
RGBAImage::RGBAImage(Unfilled, gw::platform::Size size, std::int32_t width, std::int32_t height, std::int32_t rowBytes)
    : size_(size),
      width_(width),
      height_(height),
      rowBytes_(rowBytes),
      pixels_(std::make_unique_for_overwrite<std::uint8_t[]>(byteCount(rowBytes, height))) {}

std::uint8_t RGBAImage::premultiply(std::uint8_t value, std::uint8_t alpha) {
    return gw::platform::premultiplyTruncating(value, alpha);
}

RGBAImageRef RGBAImage::make(const std::uint8_t* pixels, gw::platform::Size size, std::int32_t rowBytes,
                             std::int32_t bytesPerPixel, Mode mode) {
    // A null source returns null before any size is checked.
    if (!pixels) return nullptr;
    const auto dimensions = checkedDimensions(size, rowBytes, bytesPerPixel);
    if (!dimensions) return nullptr;
    const auto [width, height] = *dimensions;

    // Every sample is written below, the bytes past each row's pixels included.
    const RGBAImageRef image(
        new RGBAImage(Unfilled{}, size, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), rowBytes));
    const PremultipliedSamples& premultiplied = premultipliedSamples();
    const std::size_t stride = static_cast<std::size_t>(rowBytes);
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel);
    // Never exceeds stride, because checkedDimensions required rowBytes >= width * 4.
    const std::size_t rowPixelBytes = static_cast<std::size_t>(width) * 4;
    for (std::int64_t y = 0; y < height; ++y) {
        // Source and destination share the caller's rowBytes as their stride.
        const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * stride;
        std::uint8_t* destination = image->pixels_.get() + static_cast<std::size_t>(y) * stride;
        // Zeroes the padding after each row's pixels, since the Unfilled buffer holds
        // indeterminate bytes there.
        std::memset(destination + rowPixelBytes, 0, stride - rowPixelBytes);
        // Mode is chosen once per row, so the per-pixel loop runs in a specialised instantiation
        // with no branch on mode.
        switch (mode) {
            case Mode::RGBA:
                premultiplyRow<Mode::RGBA>(premultiplied, source, step, destination, width);
                break;
            case Mode::RGBX:
                premultiplyRow<Mode::RGBX>(premultiplied, source, step, destination, width);
                break;
            case Mode::XXXA:
                premultiplyRow<Mode::XXXA>(premultiplied, source, step, destination, width);
                break;
        }
    }
    return image;
}

RGBAImageRef RGBAImage::initWithRGBAWrittenBy(gw::platform::Size size, std::int32_t rowBytes,
                                              const std::function<bool(std::uint8_t* pixels)>& fill) {
    // The fill writes four-byte RGBA pixels in the image's own layout.
    const auto dimensions = checkedDimensions(size, rowBytes, 4);
    if (!dimensions) return nullptr;
    const auto [width, height] = *dimensions;
    const RGBAImageRef image(
        new RGBAImage(Unfilled{}, size, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), rowBytes));
    // The fill needs to write only each row's pixels; the padding is zeroed below. When it returns
    // false, no image is returned.
    if (!fill(image->pixels_.get())) return nullptr;
    const PremultipliedSamples& premultiplied = premultipliedSamples();
    const std::size_t stride = static_cast<std::size_t>(rowBytes);
    const std::size_t rowPixelBytes = static_cast<std::size_t>(width) * 4;
    for (std::int64_t y = 0; y < height; ++y) {
        std::uint8_t* row = image->pixels_.get() + static_cast<std::size_t>(y) * stride;
        premultiplyRowInPlace(premultiplied, row, width);
        std::memset(row + rowPixelBytes, 0, stride - rowPixelBytes);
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
    // Pixels wider than four bytes have their first four read as red, green, blue, alpha, and the
    // rest skipped.
    return make(pixels, size, rowBytes, bytesPerPixel, Mode::RGBA);
}

}  // namespace gw::documents

/*
 * Keeps a process-wide icon provider that callers can replace. When none is installed, a built-in
 * provider draws plain document or folder pictures at fixed sizes. CurrentIconProvider returns the
 * installed provider if one is set, or else a static generic instance. SetIconProvider swaps it,
 * and passing an empty pointer restores the generic one. IconFamilyFromImages turns a list of RGBA
 * images into a family with the matching element types.
 */
#include "glyphwright/platform/mac/icon_provider.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace gw::platform::mac {
namespace {

std::shared_ptr<IconProvider>& InstalledProvider() {
    // The function-local static is created on first use, so installing a provider needs no set-up
    // order.
    static std::shared_ptr<IconProvider> provider;
    return provider;
}

struct Colour {
    std::uint8_t r, g, b, a;
};

void Fill(RgbaPixels& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, Colour colour) {
    // Filling is clipped to the image, so a rectangle that reaches past the edge fills only its
    // inside part.
    for (std::uint32_t y = y0; y < y1 && y < image.height; ++y) {
        for (std::uint32_t x = x0; x < x1 && x < image.width; ++x) {
            std::uint8_t* p = image.rgba.data() + (std::size_t{y} * image.width + x) * 4;
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    }
}

// A sheet of paper with an outline and a cut top-right corner.
RgbaPixels DrawDocument(std::uint32_t size) {
    RgbaPixels image{size, size, std::vector<std::uint8_t>(std::size_t{size} * size * 4, 0)};
    // For size 32: left is 4, right is 28, border is 1 and fold is 8. The border never drops below
    // 1, so size 16 also gets a one-pixel outline.
    const std::uint32_t left = size / 8, right = size - size / 8, border = std::max(1u, size / 32);
    const std::uint32_t fold = size / 4;
    Fill(image, left, 0, right, size, {96, 96, 96, 255});
    Fill(image, left + border, border, right - border, size - border, {250, 250, 250, 255});
    // Row y is cleared from right - fold + y to right, so the cleared width shrinks by one per
    // row: 8 pixels on row 0 and 1 on row 7 when fold is 8.
    for (std::uint32_t y = 0; y < fold; ++y) {
        // Clear the corner above the fold's diagonal.
        Fill(image, right - fold + y, y, right, y + 1, {0, 0, 0, 0});
    }
    return image;
}

// A folder: a tab and a body in blue.
RgbaPixels DrawFolder(std::uint32_t size) {
    RgbaPixels image{size, size, std::vector<std::uint8_t>(std::size_t{size} * size * 4, 0)};
    const std::uint32_t top = size / 6, tab = size / 4;
    Fill(image, 0, top, size * 2 / 5, top + tab / 2, {70, 130, 200, 255});
    Fill(image, 0, top + tab / 2, size, size - size / 8, {90, 160, 230, 255});
    return image;
}

}  // namespace

std::vector<RgbaPixels> GenericIconProvider::IconForPath(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing path, or a failed status lookup, gives no images.
    if (error || !std::filesystem::exists(status)) return {};
    const bool folder = std::filesystem::is_directory(status);
    std::vector<RgbaPixels> images;
    for (std::uint32_t size : {16u, 32u, 48u, 128u, 256u})
        images.push_back(folder ? DrawFolder(size) : DrawDocument(size));
    return images;
}

IconProvider& CurrentIconProvider() {
    static GenericIconProvider generic;
    auto& installed = InstalledProvider();
    // The returned reference to an installed provider relies on the provider still being owned,
    // since SetIconProvider can release the shared pointer.
    return installed ? *installed : static_cast<IconProvider&>(generic);
}

void SetIconProvider(std::shared_ptr<IconProvider> provider) { InstalledProvider() = std::move(provider); }

IconFamily IconFamilyFromImages(const std::vector<RgbaPixels>& images) {
    IconFamily family;
    for (const auto& image : images) {
        // Images that are not square, or whose byte count does not match their size, are skipped.
        // So are sides that have no matching type below.
        if (image.width != image.height || image.rgba.size() != std::size_t{image.width} * image.height * 4) continue;
        OSType data = 0, mask = 0;
        switch (image.width) {
            case 16:
                data = FourCC("is32");
                mask = FourCC("s8mk");
                break;
            case 32:
                data = FourCC("il32");
                mask = FourCC("l8mk");
                break;
            case 48:
                data = FourCC("ih32");
                mask = FourCC("h8mk");
                break;
            case 128:
                data = FourCC("it32");
                mask = FourCC("t8mk");
                break;
            case 256:
                data = FourCC("ic08");
                break;
            case 512:
                data = FourCC("ic09");
                break;
            default:
                continue;
        }
        const std::size_t pixels = std::size_t{image.width} * image.height;
        std::vector<std::uint8_t> argb(pixels * 4), alpha(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* p = image.rgba.data() + i * 4;
            alpha[i] = p[3];
            // Types with a separate mask get a zero first byte and carry their alpha in the mask.
            // 'ic08' and 'ic09' keep alpha in the first byte, because SetData encodes them to PNG.
            argb[i * 4] = mask ? 0 : p[3];
            argb[i * 4 + 1] = p[0];
            argb[i * 4 + 2] = p[1];
            argb[i * 4 + 3] = p[2];
        }
        // A mask is written only when its colour element was stored.
        if (family.SetData(data, argb) != noErr) continue;
        if (mask) family.SetData(mask, alpha);
    }
    return family;
}

}  // namespace gw::platform::mac

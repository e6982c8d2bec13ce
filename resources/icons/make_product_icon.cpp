// Build-time program: writes the product icon "Glyphwright.icns" from the
// sample artwork, which holds the icon at 512, 256, 128, 48, 32 and 16 pixels
// side by side, top-aligned, 16 pixels apart and from the edges.
//
//   make_product_icon ARTWORK.png OUTPUT.icns
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"

namespace {

using gw::platform::mac::FourCC;
using gw::platform::mac::OSType;

// This is the margin at the left and top and the space between neighbouring icons. With the six
// sizes, the artwork must be at least 1088 pixels wide and 528 high, and the 16-pixel icon starts
// at x = 1072.
constexpr std::uint32_t kGap = 16;
constexpr std::uint32_t kArtworkSizes[] = {512, 256, 128, 48, 32, 16};

struct ElementTypes {
    std::uint32_t size;
    OSType image;
    OSType mask;  // 0: the image element carries its own alpha
};
// Each artwork size maps to exactly one image element type. Sizes up to 128 also map to a separate
// mask element.
constexpr ElementTypes kElements[] = {
    {16, FourCC("is32"), FourCC("s8mk")},
    {32, FourCC("il32"), FourCC("l8mk")},
    {48, FourCC("ih32"), FourCC("h8mk")},
    {128, FourCC("it32"), FourCC("t8mk")},
    {256, FourCC("ic08"), 0},
    {512, FourCC("ic09"), 0},
};

// An unreadable file reads as an empty vector.
std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The square at (left, top) as alpha, red, green, blue per pixel.
std::vector<std::uint8_t> CropArgb(const gw::platform::mac::RgbaPixels& artwork, std::uint32_t left, std::uint32_t top,
                                   std::uint32_t size) {
    std::vector<std::uint8_t> argb;
    argb.reserve(std::size_t{size} * size * 4);
    for (std::uint32_t y = top; y < top + size; ++y) {
        for (std::uint32_t x = left; x < left + size; ++x) {
            // Precondition: the square lies inside the artwork, which main checks before calling.
            // For a 1088-pixel-wide artwork, the pixel at x = 16, y = 16 starts at byte (16 * 1088
            // + 16) * 4 = 69696.
            const std::uint8_t* p = artwork.rgba.data() + (std::size_t{y} * artwork.width + x) * 4;
            argb.insert(argb.end(), {p[3], p[0], p[1], p[2]});
        }
    }
    return argb;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_product_icon ARTWORK.png OUTPUT.icns\n");
        return 2;
    }
    const std::vector<std::uint8_t> png = ReadFile(argv[1]);
    const auto artwork = gw::platform::mac::DecodePng(png, 4096);
    if (!artwork) {
        std::fprintf(stderr, "make_product_icon: cannot decode %s\n", argv[1]);
        return 1;
    }
    gw::platform::mac::IconFamily family;
    std::uint32_t left = kGap;
    for (const std::uint32_t size : kArtworkSizes) {
        // A size whose square would run past the right or bottom edge ends the run with an error
        // naming the x it was looked for at.
        if (left + size > artwork->width || kGap + size > artwork->height) {
            std::fprintf(stderr, "make_product_icon: %s has no %u pixel icon at x = %u\n", argv[1], size, left);
            return 1;
        }
        const std::vector<std::uint8_t> argb = CropArgb(*artwork, left, kGap, size);
        // The next icon starts one gap after this one ends.
        left += size + kGap;
        for (const ElementTypes& element : kElements) {
            if (element.size != size) continue;
            if (family.SetData(element.image, argb) != gw::platform::mac::noErr) return 1;
            if (element.mask == 0) continue;
            std::vector<std::uint8_t> alpha;
            // The mask takes byte 0 of each four, which is the alpha of the ARGB pixels.
            for (std::size_t i = 0; i < argb.size(); i += 4) alpha.push_back(argb[i]);
            if (family.SetData(element.mask, alpha) != gw::platform::mac::noErr) return 1;
        }
    }
    // Through a temporary file, so that a failed run leaves no icon the build takes for done.
    const std::vector<std::uint8_t> icns = family.Bytes();
    const std::filesystem::path output(argv[2]);
    std::filesystem::path temporary = output;
    temporary += ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icns.data()), static_cast<std::streamsize>(icns.size()));
    out.close();
    std::error_code error;
    // The rename happens only when every write and the close succeeded. Otherwise, or when the
    // rename fails, the part file is removed and the output path is not touched.
    if (out) std::filesystem::rename(temporary, output, error);
    if (!out || error) {
        std::filesystem::remove(temporary, error);
        std::fprintf(stderr, "make_product_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

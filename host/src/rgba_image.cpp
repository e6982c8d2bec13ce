#include "glyphwright/host/rgba_image.hpp"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <system_error>

#include "glyphwright/platform/codecs/freeimage_handles.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"
#include "glyphwright/platform/file_replace.hpp"
#include "glyphwright/platform/tiff_layout.hpp"

namespace gw::host {
namespace {

using Bitmap = gw::codecs::BitmapPtr;

bool isReadableFormat(FREE_IMAGE_FORMAT format) {
    return format == FIF_PNG || format == FIF_TIFF || format == FIF_BMP || format == FIF_GIF;
}

bool sizeAccepted(FIBITMAP* bitmap) {
    const int64_t width = FreeImage_GetWidth(bitmap);
    const int64_t height = FreeImage_GetHeight(bitmap);
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

bool sideAndAreaAccepted(int64_t width, int64_t height) {
    return width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

// FreeImage cannot read a GIF's header alone and allocates the first frame
// (and the logical screen) before decoding, so both sizes are read here:
// the screen descriptor, then blocks up to the first image descriptor.
bool gifSizesAccepted(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    auto read = [&in](auto& bytes) {
        return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)));
    };
    auto word = [](const uint8_t* p) { return int64_t{p[0]} | int64_t{p[1]} << 8; };
    std::array<uint8_t, 13> screen{};
    if (!read(screen)) return true;  // truncated: FreeImage refuses the file
    if (!sideAndAreaAccepted(word(&screen[6]), word(&screen[8]))) return false;
    if ((screen[10] & 0x80) != 0) in.ignore(3 * (std::streamsize{2} << (screen[10] & 0x07)));
    for (;;) {
        const int introducer = in.get();
        if (introducer == 0x2C) {
            std::array<uint8_t, 8> descriptor{};
            return read(descriptor) && sideAndAreaAccepted(word(&descriptor[4]), word(&descriptor[6]));
        }
        if (introducer != 0x21 || in.get() == EOF) return true;  // no frame: FreeImage refuses the file
        // An extension: data sub-blocks up to an empty one.
        for (int size = in.get(); size > 0; size = in.get()) in.ignore(size);
        if (!in) return true;
    }
}

// FreeImage decodes the first page of a TIFF file one strip or tile at a
// time, allocating the block its header declares; a 1 by 1 image may declare
// a tile of gigabytes. The first directory's blocks are read and bounded here.
bool tiffBlocksAccepted(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const auto accepted = gw::platform::tiffDirectoryBlocksAccepted([&in](uint64_t offset, std::span<uint8_t> out) {
        if (offset > static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max())) return false;
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(
            in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size())));
    });
    return accepted && !accepted->empty() && accepted->front();
}

ImageError loadBitmap(const std::filesystem::path& path, Bitmap* bitmap) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return "cannot read image file '" + path.string() + "'";
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (!isReadableFormat(format)) {
        return "unsupported image '" + path.string() + "' (PNG, TIFF, BMP and GIF files are read)";
    }
    const std::string tooLarge = "unsupported image size in '" + path.string() + "'";
    // Check the size from the header first, so a hostile file cannot make us
    // decode a huge image only to refuse it.
    if (FreeImage_FIFSupportsNoPixels(format)) {
        const Bitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
        if (!header) return "cannot decode image file '" + path.string() + "'";
        if (!sizeAccepted(header.get())) return tooLarge;
    }
    if (format == FIF_GIF && !gifSizesAccepted(path)) return tooLarge;
    if (format == FIF_TIFF && !tiffBlocksAccepted(path)) return tooLarge;
    bitmap->reset(FreeImage_Load(format, path.c_str(), 0));
    if (!*bitmap) return "cannot decode image file '" + path.string() + "'";
    if (!sizeAccepted(bitmap->get())) return tooLarge;
    return {};
}

// Any decoded bitmap as 8-bit BGRA (FreeImage's order on little-endian machines).
Bitmap to32Bits(FIBITMAP* source) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(source);
    if (type == FIT_BITMAP || type == FIT_RGB16 || type == FIT_RGBA16) return Bitmap(FreeImage_ConvertTo32Bits(source));
    const Bitmap standard(FreeImage_ConvertToStandardType(source, TRUE));
    return standard ? Bitmap(FreeImage_ConvertTo32Bits(standard.get())) : nullptr;
}

std::string lowercaseExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

ImageError ReadRgbaImage(const std::filesystem::path& path, RgbaImage* image) {
    Bitmap decoded;
    if (ImageError error = loadBitmap(path, &decoded); !error.empty()) return error;
    const Bitmap bgra = to32Bits(decoded.get());
    if (!bgra) return "unsupported pixel format in '" + path.string() + "'";
    image->width = static_cast<int32_t>(FreeImage_GetWidth(bgra.get()));
    image->height = static_cast<int32_t>(FreeImage_GetHeight(bgra.get()));
    image->pixels = gw::codecs::RgbaFromBitmap(bgra.get());
    return {};
}

ImageError ReadGreyImage(const std::filesystem::path& path, GreyImage* image) {
    RgbaImage rgba;
    if (ImageError error = ReadRgbaImage(path, &rgba); !error.empty()) return error;
    image->width = rgba.width;
    image->height = rgba.height;
    image->values.resize(static_cast<std::size_t>(rgba.width) * rgba.height);
    for (std::size_t i = 0; i < image->values.size(); ++i) {
        const uint8_t* p = rgba.pixels.data() + i * 4;
        // Rec. 601 luma, rounded.
        image->values[i] = static_cast<uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
    }
    return {};
}

namespace {

struct OutputFormat {
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    int flags = 0;
};

OutputFormat outputFormatFor(const std::string& extension) {
    if (extension == ".png") return {FIF_PNG, 0};
    if (extension == ".tif" || extension == ".tiff") return {FIF_TIFF, TIFF_LZW};
    if (extension == ".bmp") return {FIF_BMP, 0};
    return {};
}

}  // namespace

ImageError CheckOutputPath(const std::filesystem::path& path) {
    if (outputFormatFor(lowercaseExtension(path)).format == FIF_UNKNOWN) {
        return "cannot write '" + path.string() +
               "': the output is written as PNG, TIFF or BMP (.png, .tif, .tiff, .bmp)";
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return "cannot write '" + path.string() + "': it is a folder";
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        return "cannot write '" + path.string() + "': its folder does not exist";
    }
    return {};
}

ImageError WriteRgbaImage(const std::filesystem::path& path, const RgbaImage& image) {
    if (ImageError error = CheckOutputPath(path); !error.empty()) return error;
    const std::string extension = lowercaseExtension(path);
    const auto [format, flags] = outputFormatFor(extension);
    const Bitmap bitmap(
        FreeImage_Allocate(image.width, image.height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) return "out of memory writing '" + path.string() + "'";
    gw::codecs::CopyRgbaToBitmap(image.pixels.data(), static_cast<std::size_t>(image.width) * 4, bitmap.get());
    // Encoded in memory, then replaced whole: a failed write (a full disk, a
    // size limit) never replaces a good file and is never reported as success.
    const gw::codecs::MemoryPtr encoded(FreeImage_OpenMemory(nullptr, 0));
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (!encoded || !FreeImage_SaveToMemory(format, bitmap.get(), encoded.get(), flags) ||
        !FreeImage_AcquireMemory(encoded.get(), &bytes, &size) || bytes == nullptr || size == 0) {
        return "cannot write '" + path.string() + "': the image could not be encoded";
    }
    const std::error_code error = gw::platform::replaceFileContents(path, {bytes, size});
    if (error) return "cannot write '" + path.string() + "': " + error.message();
    return {};
}

}  // namespace gw::host

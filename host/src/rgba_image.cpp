#include "glyphwright/host/rgba_image.hpp"

#include <FreeImage.h>

#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "glyphwright/host/layer_budget.hpp"
#include "glyphwright/platform/codecs/freeimage_handles.hpp"
#include "glyphwright/platform/codecs/png_chunks.hpp"
#include "glyphwright/platform/codecs/quiet_libtiff.hpp"
#include "glyphwright/platform/codecs/rgba_pixels.hpp"
#include "glyphwright/platform/file_replace.hpp"
#include "glyphwright/platform/tiff_layout.hpp"

namespace gw::host {
namespace {

using Bitmap = gw::platform::codecs::BitmapPtr;

struct FileCloser {
    void operator()(FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// FreeImage reads the layer through the same stream the header checks read.
unsigned readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
}
unsigned writeProc(void*, unsigned, unsigned, fi_handle) { return 0; }
int seekProc(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<FILE*>(handle), offset, origin);
}
long tellProc(fi_handle handle) { return std::ftell(static_cast<FILE*>(handle)); }

FreeImageIO streamIO{readProc, writeProc, seekProc, tellProc};

// A PNG layer reaches FreeImage through the chunk filter, so that neither
// of its loads inflates chunks nothing reads (png_chunks.hpp).
using PngChunkFilter = gw::platform::codecs::PngChunkFilter;
unsigned pngReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0) return 0;
    const auto bytes = static_cast<std::size_t>(size) * count;
    return static_cast<unsigned>(static_cast<PngChunkFilter*>(handle)->read({static_cast<uint8_t*>(buffer), bytes}) /
                                 size);
}
int pngSeekProc(fi_handle handle, long offset, int origin) {
    auto* filter = static_cast<PngChunkFilter*>(handle);
    const auto from = origin == SEEK_SET   ? std::optional<int64_t>(0)
                      : origin == SEEK_CUR ? std::optional<int64_t>(static_cast<int64_t>(filter->tell()))
                                           : std::nullopt;
    if (!from || (offset < 0 && -int64_t{offset} > *from)) return -1;
    filter->seek(static_cast<uint64_t>(*from + offset));
    return 0;
}
long pngTellProc(fi_handle handle) { return static_cast<long>(static_cast<PngChunkFilter*>(handle)->tell()); }

FreeImageIO pngIO{pngReadProc, writeProc, pngSeekProc, pngTellProc};

// Where FreeImage reads the layer from.
struct LayerStream {
    FreeImageIO* io;
    fi_handle handle;
    void rewind() const { io->seek_proc(handle, 0, SEEK_SET); }
};

// Reads up to out.size() bytes at offset; fewer at the end of the file.
std::size_t readSome(FILE* file, uint64_t offset, std::span<uint8_t> out) {
    if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
    return std::fread(out.data(), 1, out.size(), file);
}

bool readAt(FILE* file, uint64_t offset, std::span<uint8_t> out) { return readSome(file, offset, out) == out.size(); }

bool isReadableFormat(FREE_IMAGE_FORMAT format) {
    return format == FIF_PNG || format == FIF_TIFF || format == FIF_BMP || format == FIF_GIF;
}

// What FreeImage allocates for a bitmap of that size and depth.
int64_t bitmapBytes(int64_t width, int64_t height, int64_t bitsPerPixel) {
    return height * ((width * bitsPerPixel + 31) / 32 * 4);
}

// What an image is read as, named in its refusals: "a layer" or "a selection".
using ImageRole = const char*;
constexpr ImageRole kLayer = "a layer";
constexpr ImageRole kSelection = "a selection";

ImageError sizeProblem(ImageRole role, FIBITMAP* bitmap) {
    const int64_t width = FreeImage_GetWidth(bitmap);
    const int64_t height = FreeImage_GetHeight(bitmap);
    return LayerSizeProblem(role, width, height, bitmapBytes(width, height, FreeImage_GetBPP(bitmap)));
}

struct GifSizes {
    int64_t screenWidth = 0;
    int64_t screenHeight = 0;
    std::optional<std::pair<int64_t, int64_t>> frame;
};

// FreeImage cannot read a GIF's header alone and allocates the first frame
// (and the logical screen) before decoding, so both sizes are read here:
// the screen descriptor, then blocks up to the first image descriptor.
// Nothing when the screen descriptor is cut short; no frame when the file
// ends before one. FreeImage refuses such files.
std::optional<GifSizes> gifSizes(FILE* file) {
    std::rewind(file);
    auto read = [file](auto& bytes) { return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size(); };
    auto skip = [file](long count) { return std::fseek(file, count, SEEK_CUR) == 0; };
    auto word = [](const uint8_t* p) { return int64_t{p[0]} | int64_t{p[1]} << 8; };
    std::array<uint8_t, 13> screen{};
    if (!read(screen)) return std::nullopt;
    GifSizes sizes{word(&screen[6]), word(&screen[8]), std::nullopt};
    if ((screen[10] & 0x80) != 0 && !skip(3 * (long{2} << (screen[10] & 0x07)))) return sizes;
    for (;;) {
        const int introducer = std::fgetc(file);
        if (introducer == 0x2C) {
            std::array<uint8_t, 8> descriptor{};
            if (read(descriptor)) sizes.frame.emplace(word(&descriptor[4]), word(&descriptor[6]));
            return sizes;
        }
        if (introducer != 0x21 || std::fgetc(file) == EOF) return sizes;
        // An extension: data sub-blocks up to an empty one.
        int size = std::fgetc(file);
        for (; size > 0; size = std::fgetc(file)) {
            if (!skip(size)) return sizes;
        }
        if (size == EOF) return sizes;
    }
}

// The samples of a TIFF layer that FreeImage decodes into a bitmap the
// loader turns into RGBA; by sample format (1 unsigned, 2 signed, 3
// floating point, 4 undefined), bits a sample, and samples a pixel.
bool tiffSamplesReadable(uint64_t format, uint64_t bits, uint64_t samples) {
    constexpr auto counts = [](std::initializer_list<unsigned> list) {
        unsigned mask = 0;
        for (unsigned count : list) mask |= 1u << count;
        return mask;
    };
    struct Readable {
        uint64_t format;
        uint64_t bits;
        unsigned samples;  // bit n: n samples a pixel
    };
    static constexpr std::array<Readable, 14> kReadable = {{
        {1, 1, counts({1})},
        {1, 4, counts({1, 2})},
        {1, 8, counts({1, 2, 3, 4})},
        {1, 16, counts({1, 2, 3, 4})},
        {1, 32, counts({1})},
        {2, 8, counts({1, 2, 3, 4})},
        {2, 16, counts({1, 2})},
        {2, 32, counts({1})},
        {3, 16, counts({1, 2, 4})},
        {3, 32, counts({1, 2})},
        {3, 64, counts({1})},
        {4, 8, counts({1, 2, 3, 4})},
        {4, 16, counts({1, 2})},
        {4, 32, counts({1})},
    }};
    return samples < 32 && std::any_of(kReadable.begin(), kReadable.end(), [&](const Readable& readable) {
               return readable.format == format && readable.bits == bits && (readable.samples >> samples & 1u) != 0;
           });
}

std::string sampleKind(uint64_t format) {
    switch (format) {
        case 1:
            return "unsigned";
        case 2:
            return "signed";
        case 3:
            return "floating-point";
        case 4:
            return "undefined";
        case 5:
        case 6:
            return "complex";
        default:
            return "unknown";
    }
}

// Refusals of a TIFF layer from its first directory, before FreeImage reads
// it at all: samples the loader cannot turn into RGBA, a strip or tile the
// image does not need, and the bitmap with the largest strip or tile beside
// it over the budget.
ImageError tiffHeaderProblem(FILE* file, const std::string& name, ImageRole role) {
    const auto page = gw::platform::tiffFirstPage(
        [file](uint64_t offset, std::span<uint8_t> out) { return readAt(file, offset, out); });
    if (page && !tiffSamplesReadable(page->sampleFormat, page->bitsPerSample, page->samplesPerPixel)) {
        return "unsupported pixel format in '" + name + "': " + role + " of " + std::to_string(page->bitsPerSample) +
               "-bit " + sampleKind(page->sampleFormat) + " samples, " + std::to_string(page->samplesPerPixel) +
               " a pixel";
    }
    if (!page || !page->blocksAccepted) {
        return "unsupported image size in '" + name + "': its first page declares strips or tiles larger than it is";
    }
    // Within the sides, a bitmap's bytes and the accepted block's fit in 64 bits.
    const auto width = static_cast<int64_t>(std::min<uint64_t>(page->width, kMaxImageSide + 1));
    const auto height = static_cast<int64_t>(std::min<uint64_t>(page->length, kMaxImageSide + 1));
    const bool withinSides = width <= kMaxImageSide && height <= kMaxImageSide;
    const int64_t held =
        withinSides ? bitmapBytes(width, height, static_cast<int64_t>(page->bitsPerSample * page->samplesPerPixel)) +
                          static_cast<int64_t>(page->blockBytes)
                    : 0;
    if (ImageError problem = LayerSizeProblem(role, width, height, held); !problem.empty()) {
        return "unsupported image size in '" + name + "': " + problem;
    }
    return {};
}

// Refusals from the header, before FreeImage allocates a pixel. A GIF's
// screen is bounded as a layer of its own: FreeImage allocates it too.
ImageError headerProblem(FILE* file, const LayerStream& stream, FREE_IMAGE_FORMAT format, ImageRole role) {
    if (format == FIF_GIF) {
        const auto sizes = gifSizes(file);
        if (!sizes) return {};
        if (sizes->frame) {
            const auto [width, height] = *sizes->frame;
            if (ImageError frame = LayerSizeProblem(role, width, height, bitmapBytes(width, height, 8));
                !frame.empty()) {
                return frame;
            }
        }
        // A screen of 0 by 0 is common and allocates nothing.
        const int64_t width = sizes->screenWidth;
        const int64_t height = sizes->screenHeight;
        if (width == 0 || height == 0) return {};
        return LayerSizeProblem("a logical screen", width, height, bitmapBytes(width, height, 8));
    }
    stream.rewind();
    const Bitmap header(FreeImage_LoadFromHandle(format, stream.io, stream.handle, FIF_LOAD_NOPIXELS));
    if (!header) return {};  // the full load says it cannot decode
    return sizeProblem(role, header.get());
}

ImageError loadBitmap(FILE* file, const std::string& name, ImageRole role, Bitmap* bitmap) {
    std::rewind(file);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&streamIO, file, 0);
    if (!isReadableFormat(format)) {
        return "unsupported image '" + name + "' (PNG, TIFF, BMP and GIF files are read)";
    }
    // FreeImage decodes a TIFF file's first page one strip or tile at a time,
    // allocating the block its header declares; a 1 by 1 image may declare a
    // tile of gigabytes. Checked whether or not FreeImage reads the header.
    if (format == FIF_TIFF) {
        if (ImageError problem = tiffHeaderProblem(file, name, role); !problem.empty()) return problem;
    }
    PngChunkFilter png([file](uint64_t offset, std::span<uint8_t> out) { return readSome(file, offset, out); });
    const LayerStream stream = format == FIF_PNG ? LayerStream{&pngIO, &png} : LayerStream{&streamIO, file};
    if (ImageError problem = headerProblem(file, stream, format, role); !problem.empty()) {
        return "unsupported image size in '" + name + "': " + problem;
    }
    stream.rewind();
    bitmap->reset(FreeImage_LoadFromHandle(format, stream.io, stream.handle, 0));
    if (!*bitmap || !FreeImage_HasPixels(bitmap->get())) return "cannot decode image file '" + name + "'";
    if (ImageError problem = sizeProblem(role, bitmap->get()); !problem.empty()) {
        return "unsupported image size in '" + name + "': " + problem;
    }
    return {};
}

// Any decoded bitmap as 8-bit BGRA (FreeImage's order on little-endian
// machines). Each step releases the bitmap it converted, so that no more
// than two are held at once.
Bitmap to32Bits(Bitmap bitmap) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap.get());
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        bitmap.reset(FreeImage_ConvertToStandardType(bitmap.get(), TRUE));
        if (!bitmap) return nullptr;
    }
    if (FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP && FreeImage_GetBPP(bitmap.get()) == 32) return bitmap;
    return Bitmap(FreeImage_ConvertTo32Bits(bitmap.get()));
}

ImageError readLayer(FILE* file, const std::string& name, ImageRole role, RgbaImage* image) {
    // libtiff reports every tag it does not know on standard error; the
    // host's own lines are what its user reads there.
    const gw::platform::codecs::QuietLibtiff quiet;
    gw::platform::codecs::EnsureFreeImageStarted();
    Bitmap decoded;
    if (ImageError error = loadBitmap(file, name, role, &decoded); !error.empty()) return error;
    const Bitmap bgra = to32Bits(std::move(decoded));
    if (!bgra) return "unsupported pixel format in '" + name + "'";
    image->width = static_cast<int32_t>(FreeImage_GetWidth(bgra.get()));
    image->height = static_cast<int32_t>(FreeImage_GetHeight(bgra.get()));
    image->pixels = gw::platform::codecs::RgbaFromBitmap(bgra.get());
    return {};
}

std::string lowercaseExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

ImageError readImageFile(const std::filesystem::path& path, ImageRole role, RgbaImage* image) {
    std::error_code error;
    const FilePtr file(std::filesystem::is_regular_file(path, error) ? std::fopen(path.c_str(), "rb") : nullptr);
    if (!file) return "cannot read image file '" + path.string() + "'";
    return readLayer(file.get(), path.string(), role, image);
}

}  // namespace

ImageError ReadRgbaImage(const std::filesystem::path& path, RgbaImage* image) {
    return readImageFile(path, kLayer, image);
}

ImageError ReadRgbaImage(std::span<const uint8_t> bytes, const std::string& name, RgbaImage* image) {
    // A file in memory, so that the decoders meet a file's rules (a seek past
    // the end succeeds, a read there gives nothing) as they do for a path.
    FilePtr file;
    if (const int fd = memfd_create("layer", MFD_CLOEXEC); fd >= 0) {
        file.reset(fdopen(fd, "w+b"));
        if (!file) close(fd);
    }
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return "cannot read image file '" + name + "'";
    }
    return readLayer(file.get(), name, kLayer, image);
}

ImageError ReadGreyImage(const std::filesystem::path& path, GreyImage* image) {
    RgbaImage rgba;
    if (ImageError error = readImageFile(path, kSelection, &rgba); !error.empty()) return error;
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
    // The nearest part of the folder's path that exists says what is wrong.
    for (std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();;
         folder = folder.parent_path()) {
        const std::filesystem::file_status status = std::filesystem::status(folder, error);
        if (std::filesystem::is_directory(status)) {
            if (folder == path.parent_path() || path.parent_path().empty()) return {};
            break;
        }
        if (std::filesystem::exists(status)) {
            return "cannot write '" + path.string() + "': '" + folder.string() + "' is not a folder";
        }
        if (!folder.has_relative_path() || folder.parent_path().empty()) break;
    }
    return "cannot write '" + path.string() + "': its folder does not exist";
}

ImageError WriteRgbaImage(const std::filesystem::path& path, const RgbaImage& image) {
    if (ImageError error = CheckOutputPath(path); !error.empty()) return error;
    const std::string extension = lowercaseExtension(path);
    const auto [format, flags] = outputFormatFor(extension);
    gw::platform::codecs::EnsureFreeImageStarted();
    const gw::platform::codecs::QuietLibtiff quiet;
    const Bitmap bitmap(
        FreeImage_Allocate(image.width, image.height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) return "out of memory writing '" + path.string() + "'";
    gw::platform::codecs::CopyRgbaToBitmap(image.pixels.data(), static_cast<std::size_t>(image.width) * 4,
                                           bitmap.get());
    // Encoded in memory, then replaced whole: a failed write (a full disk, a
    // size limit) never replaces a good file and is never reported as success.
    const gw::platform::codecs::MemoryPtr encoded(FreeImage_OpenMemory(nullptr, 0));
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

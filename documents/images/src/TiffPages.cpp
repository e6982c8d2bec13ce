/*
 * Encodes RGBA images as LZW-compressed TIFF in memory with libtiff, and assembles already encoded
 * images into one multi-page TIFF without compressing them again. EncodeTiffImage writes a single
 * image, then records where each compressed strip sits in the finished file. EncodeTiffPages later
 * sets the same tags with the same rows per strip and copies those strips raw into each page. Both
 * write through TiffClient into a MemoryFile the caller owns, and Finish closes libtiff before the
 * bytes are taken out.
 */
#include "glyphwright/documents/images/TiffPages.hpp"

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "glyphwright/documents/images/ImageEncoders.hpp"
#include "glyphwright/platform/codecs/memory_file.hpp"
#include "glyphwright/platform/codecs/quiet_libtiff.hpp"

namespace gw::documents {

namespace codecs = platform::codecs;

namespace {

// libtiff's client functions over a file in memory; it seeks back to patch
// directory offsets, so reads and seeks are served too.
struct TiffClient {
    static codecs::MemoryFile& FileOf(thandle_t handle) { return *static_cast<codecs::MemoryFile*>(handle); }
    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
        // A negative size reads nothing.
        if (size < 0) return 0;
        return static_cast<tmsize_t>(FileOf(handle).read(buffer, static_cast<std::size_t>(size)));
    }
    static tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
        if (size < 0 || !FileOf(handle).write(buffer, static_cast<std::size_t>(size))) return -1;
        return size;
    }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
        // Offsets past what a MemoryFile can hold fail with the all-ones offset.
        if (offset > codecs::MemoryFile::kMaxBytes) return static_cast<toff_t>(-1);
        codecs::MemoryFile& file = FileOf(handle);
        if (!file.seek(static_cast<int64_t>(offset), whence)) return static_cast<toff_t>(-1);
        return file.position();
    }
    // The MemoryFile belongs to the caller, so closing releases nothing.
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return FileOf(handle).bytes().size(); }
    // Mapping is refused by returning 0.
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}
};

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr OpenForWriting(codecs::MemoryFile& file) {
    return TiffPtr(TIFFClientOpen("memory", "w", &file, &TiffClient::Read, &TiffClient::Write, &TiffClient::Seek,
                                  &TiffClient::Close, &TiffClient::Size, &TiffClient::Map, &TiffClient::Unmap));
}

// The file once every directory is written; none when libtiff failed.
std::optional<std::vector<uint8_t>> Finish(TiffPtr tiff, codecs::MemoryFile& file) {
    // Closing before take() means no libtiff write can follow the bytes being moved out.
    const bool flushed = TIFFFlush(tiff.get()) != 0;
    tiff.reset();
    if (!flushed || file.bytes().empty()) return std::nullopt;
    return file.take();
}

// The page marks of a page of a multi-page file.
struct PageMarks {
    // The page's zero-based position in the file.
    uint16_t number = 0;
};

// The tags every image of ours carries, as the image library has always
// written them; rowsPerStrip 0 takes libtiff's default.
bool SetImageTags(TIFF* tiff, int32_t width, int32_t height, uint32_t dotsPerMeter, uint32_t rowsPerStrip,
                  const std::optional<PageMarks>& page) {
    // Whole pixels per inch, as the image library has always stored them.
    const float pixelsPerInch = static_cast<float>(std::floor(0.5 + 0.0254 * dotsPerMeter));
    // One extra sample of unassociated alpha: the fourth channel is straight, not premultiplied.
    const uint16_t extraSamples[] = {EXTRASAMPLE_UNASSALPHA};
    // The chain stops at the first tag libtiff rejects. Pages reuse strips compressed under these
    // settings, so EncodeTiffImage and WritePage must both tag through here. Example: 2834 dots
    // per metre gives floor(0.5 + 71.98) = 72 pixels per inch.
    const bool tagged =
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, page ? FILETYPE_PAGE : 0) &&
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4) &&
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extraSamples) &&
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) &&
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, pixelsPerInch) &&
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, pixelsPerInch) &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
                     rowsPerStrip != 0 ? rowsPerStrip : TIFFDefaultStripSize(tiff, static_cast<uint32_t>(-1)));
    if (!tagged || !page) return tagged;
    // Page names count from zero, so the first page is "Page 0".
    const std::string name = "Page " + std::to_string(page->number);
    // The second PAGENUMBER value, the page total, is 0, which TIFF reads as not given.
    return TIFFSetField(tiff, TIFFTAG_PAGENAME, name.c_str()) &&
           TIFFSetField(tiff, TIFFTAG_PAGENUMBER, page->number, 0);
}

// Where libtiff put each strip of the image being written: its last strip is
// flushed first, as writing the directory would do next.
bool RecordStrips(TIFF* tiff, TiffImage& image) {
    // Offsets are only final once the last strip is flushed. rowsPerStrip is read back so pages
    // can ask for the same strip layout.
    if (!TIFFFlushData(tiff) || !TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &image.rowsPerStrip)) return false;
    const uint32_t count = TIFFNumberOfStrips(tiff);
    image.strips.resize(count);
    for (uint32_t index = 0; index < count; ++index) {
        // Offsets are positions in the MemoryFile, whose bytes later become image.file.
        image.strips[index] = {static_cast<std::size_t>(TIFFGetStrileOffset(tiff, index)),
                               static_cast<std::size_t>(TIFFGetStrileByteCount(tiff, index))};
    }
    return true;
}

bool StripsInsideFile(const TiffImage& image) {
    for (const TiffImage::Strip& strip : image.strips) {
        // Offset is checked against the file size before size is compared with the room left, so
        // no sum can overflow. Empty strips, and an image without strips, are rejected.
        if (strip.size == 0 || strip.offset > image.file.size() || strip.size > image.file.size() - strip.offset)
            return false;
    }
    return !image.strips.empty();
}

bool WritePage(TIFF* tiff, const TiffPage& page, uint16_t number) {
    if (page.image == nullptr) return false;
    const TiffImage& image = *page.image;
    if (!SetImageTags(tiff, image.width, image.height, page.dotsPerMeter, image.rowsPerStrip, PageMarks{number}) ||
        TIFFNumberOfStrips(tiff) != image.strips.size()) {
        return false;
    }
    for (uint32_t index = 0; index < image.strips.size(); ++index) {
        const std::span<const uint8_t> strip = image.strip(index);
        const auto size = static_cast<tmsize_t>(strip.size());
        // libtiff only copies raw strips out; it never writes into them.
        if (TIFFWriteRawStrip(tiff, index, const_cast<uint8_t*>(strip.data()), size) != size) return false;
    }
    // Writing the directory closes this page, so the next SetImageTags starts a new one.
    return TIFFWriteDirectory(tiff) != 0;
}

}  // namespace

std::shared_ptr<const TiffImage> EncodeTiffImage(const uint8_t* rgba, int32_t width, int32_t height) {
    if (rgba == nullptr || width < 1 || height < 1) return nullptr;
    const codecs::QuietLibtiff quiet;
    codecs::MemoryFile file;
    TiffPtr tiff = OpenForWriting(file);
    // A single image carries kScreenDotsPerMeter, and rowsPerStrip 0 leaves the strip height to
    // libtiff.
    if (!tiff || !SetImageTags(tiff.get(), width, height, kScreenDotsPerMeter, 0, std::nullopt)) return nullptr;
    // libtiff's predictor works on the row in place, so each row is handed a copy.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> row(rowBytes);
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(row.data(), rgba + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        // Rows go top row first, matching ORIENTATION_TOPLEFT.
        if (TIFFWriteScanline(tiff.get(), row.data(), static_cast<uint32_t>(y), 0) < 0) return nullptr;
    }
    auto image = std::make_shared<TiffImage>();
    image->width = width;
    image->height = height;
    // Strips are recorded before the directory is written, while they still belong to the current
    // directory.
    if (!RecordStrips(tiff.get(), *image) || !TIFFWriteDirectory(tiff.get())) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = Finish(std::move(tiff), file);
    if (!bytes) return nullptr;
    image->file = std::move(*bytes);
    // Strip positions recorded against the live file must lie inside the taken bytes, or the image
    // is dropped.
    if (!StripsInsideFile(*image)) return nullptr;
    return image;
}

std::optional<std::vector<uint8_t>> EncodeTiffPages(std::span<const TiffPage> pages) {
    // Page numbers are uint16, so more than 65535 pages are refused.
    if (pages.empty() || pages.size() > std::numeric_limits<uint16_t>::max()) return std::nullopt;
    const codecs::QuietLibtiff quiet;
    codecs::MemoryFile file;
    TiffPtr tiff = OpenForWriting(file);
    if (!tiff) return std::nullopt;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Any page that fails abandons the whole file.
        if (!WritePage(tiff.get(), pages[index], static_cast<uint16_t>(index))) return std::nullopt;
    }
    return Finish(std::move(tiff), file);
}

}  // namespace gw::documents

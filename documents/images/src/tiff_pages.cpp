#include "glyphwright/documents/images/tiff_pages.hpp"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "glyphwright/platform/codecs/quiet_libtiff.hpp"

namespace gw::images {

namespace {

// A growing file in memory that libtiff writes through its client functions;
// it seeks back to patch directory offsets, so reads and seeks are served too.
class MemoryTiffFile {
public:
    std::vector<uint8_t> bytes;

    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
        auto* file = static_cast<MemoryTiffFile*>(handle);
        if (size < 0 || file->position_ >= file->bytes.size()) return 0;
        const std::size_t count = std::min(static_cast<std::size_t>(size), file->bytes.size() - file->position_);
        std::memcpy(buffer, file->bytes.data() + file->position_, count);
        file->position_ += count;
        return static_cast<tmsize_t>(count);
    }
    static tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
        auto* file = static_cast<MemoryTiffFile*>(handle);
        if (size < 0) return -1;
        const std::size_t count = static_cast<std::size_t>(size);
        if (count > kMaxBytes || file->position_ > kMaxBytes - count) return -1;
        if (file->position_ + count > file->bytes.size()) file->bytes.resize(file->position_ + count);
        if (count > 0) std::memcpy(file->bytes.data() + file->position_, buffer, count);
        file->position_ += count;
        return size;
    }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
        auto* file = static_cast<MemoryTiffFile*>(handle);
        uint64_t base = 0;
        if (whence == SEEK_CUR) base = file->position_;
        if (whence == SEEK_END) base = file->bytes.size();
        if (offset > kMaxBytes || base > kMaxBytes - offset) return static_cast<toff_t>(-1);
        file->position_ = static_cast<std::size_t>(base + offset);
        return file->position_;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return static_cast<MemoryTiffFile*>(handle)->bytes.size(); }
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}

private:
    // Classic TIFF offsets are 32 bits.
    static constexpr uint64_t kMaxBytes = std::numeric_limits<uint32_t>::max();
    std::size_t position_ = 0;
};

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

bool WritePage(TIFF* tiff, const TiffPage& page, uint16_t number) {
    if (page.rgba == nullptr || page.width < 1 || page.height < 1) return false;
    // Whole pixels per inch, as the image library has always stored them.
    const float pixelsPerInch = static_cast<float>(std::floor(0.5 + 0.0254 * page.dotsPerMeter));
    const uint16_t extraSamples[] = {EXTRASAMPLE_UNASSALPHA};
    const std::string name = "Page " + std::to_string(number);
    const bool tagged =
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) && TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width) &&
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height) && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4) && TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extraSamples) &&
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) &&
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, pixelsPerInch) &&
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, pixelsPerInch) && TIFFSetField(tiff, TIFFTAG_PAGENAME, name.c_str()) &&
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, number, 0) &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, static_cast<uint32_t>(-1)));
    if (!tagged) return false;
    // libtiff's predictor works on the row in place, so each row is handed a copy.
    const std::size_t rowBytes = static_cast<std::size_t>(page.width) * 4;
    std::vector<uint8_t> row(rowBytes);
    for (int32_t y = 0; y < page.height; ++y) {
        std::memcpy(row.data(), page.rgba + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0) return false;
    }
    return TIFFWriteDirectory(tiff) != 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeTiffPages(std::span<const TiffPage> pages) {
    if (pages.empty() || pages.size() > std::numeric_limits<uint16_t>::max()) return std::nullopt;
    const gw::codecs::QuietLibtiff quiet;
    MemoryTiffFile file;
    std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFClientOpen("memory", "w", &file, &MemoryTiffFile::Read, &MemoryTiffFile::Write, &MemoryTiffFile::Seek,
                       &MemoryTiffFile::Close, &MemoryTiffFile::Size, &MemoryTiffFile::Map, &MemoryTiffFile::Unmap));
    if (!tiff) return std::nullopt;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (!WritePage(tiff.get(), pages[index], static_cast<uint16_t>(index))) return std::nullopt;
    }
    const bool flushed = TIFFFlush(tiff.get()) != 0;
    tiff.reset();
    if (!flushed || file.bytes.empty()) return std::nullopt;
    return std::move(file.bytes);
}

}  // namespace gw::images

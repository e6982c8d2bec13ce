/*
 * Encodes a list of RGBA pages as one multi-page TIFF held in memory. EncodeTiffPages opens
 * libtiff for writing through TiffClient's callbacks, which send every read, write, seek and size
 * query to a MemoryFile passed as the handle. WritePage then tags one directory per page, writes
 * its rows and closes that directory, in page order. The TIFF is flushed and closed before the
 * bytes are taken, so no callback touches the MemoryFile afterwards.
 */
#include "glyphwright/documents/images/tiff_pages.hpp"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "glyphwright/platform/codecs/memory_file.hpp"
#include "glyphwright/platform/codecs/quiet_libtiff.hpp"

namespace gw::images {

namespace {

// libtiff's client functions over a file in memory; it seeks back to patch
// directory offsets, so reads and seeks are served too.
struct TiffClient {
    // The handle is the address of the MemoryFile given to TIFFClientOpen, and each callback casts
    // it back.
    static codecs::MemoryFile& FileOf(thandle_t handle) { return *static_cast<codecs::MemoryFile*>(handle); }
    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
        // A negative size reads nothing; otherwise the count is whatever the MemoryFile reports it
        // read.
        if (size < 0) return 0;
        return static_cast<tmsize_t>(FileOf(handle).read(buffer, static_cast<std::size_t>(size)));
    }
    static tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
        // libtiff takes -1 as a failed write; on success the whole requested size is reported.
        if (size < 0 || !FileOf(handle).write(buffer, static_cast<std::size_t>(size))) return -1;
        return size;
    }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
        // Offsets above MemoryFile::kMaxBytes fail with (toff_t)-1, libtiff's seek error value,
        // before the cast to int64_t.
        if (offset > codecs::MemoryFile::kMaxBytes) return static_cast<toff_t>(-1);
        codecs::MemoryFile& file = FileOf(handle);
        if (!file.seek(static_cast<int64_t>(offset), whence)) return static_cast<toff_t>(-1);
        return file.position();
    }
    // Closing does nothing, because the MemoryFile lives in EncodeTiffPages and must keep its
    // bytes after libtiff lets go.
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return FileOf(handle).bytes().size(); }
    // Returning 0 tells libtiff that no mapping exists, so it goes through Read instead.
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}
};

// Lets unique_ptr close the TIFF on every early return of EncodeTiffPages.
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

bool WritePage(TIFF* tiff, const TiffPage& page, uint16_t number) {
    // Null pixels or a size below 1 fail this page, and with it the whole encode.
    if (page.rgba == nullptr || page.width < 1 || page.height < 1) return false;
    // Whole pixels per inch, as the image library has always stored them.
    const float pixelsPerInch = static_cast<float>(std::floor(0.5 + 0.0254 * page.dotsPerMeter));
    // The fourth sample is declared as unassociated alpha, so the RGB values are stored as they
    // are, not premultiplied.
    const uint16_t extraSamples[] = {EXTRASAMPLE_UNASSALPHA};
    const std::string name = "Page " + std::to_string(number);
    // Order matters: PREDICTOR follows COMPRESSION, and ROWSPERSTRIP comes last because
    // TIFFDefaultStripSize sizes strips from width, bits and samples already set. The && chain
    // stops at the first tag refused.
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
        // Rows go in order from y = 0 with sample 0, as contiguous planar data needs; a negative
        // return fails the page.
        if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0) return false;
    }
    // Writing the directory ends this page, so the next WritePage call tags a fresh one.
    return TIFFWriteDirectory(tiff) != 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeTiffPages(std::span<const TiffPage> pages) {
    // The page number tag holds a uint16_t, so an empty list or more than 65535 pages is refused.
    if (pages.empty() || pages.size() > std::numeric_limits<uint16_t>::max()) return std::nullopt;
    const gw::codecs::QuietLibtiff quiet;
    codecs::MemoryFile file;
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpen("memory", "w", &file, &TiffClient::Read, &TiffClient::Write,
                                                          &TiffClient::Seek, &TiffClient::Close, &TiffClient::Size,
                                                          &TiffClient::Map, &TiffClient::Unmap));
    if (!tiff) return std::nullopt;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Pages are numbered and named from their index, starting at 0; the cast cannot wrap after
        // the count check.
        if (!WritePage(tiff.get(), pages[index], static_cast<uint16_t>(index))) return std::nullopt;
    }
    const bool flushed = TIFFFlush(tiff.get()) != 0;
    // libtiff is closed before the bytes are taken, so the MemoryFile is complete and no longer in
    // use.
    tiff.reset();
    if (!flushed || file.bytes().empty()) return std::nullopt;
    return file.take();
}

}  // namespace gw::images

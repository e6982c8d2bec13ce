/*
 * Uses libpng as a reference: DecodePngWithLibpng turns a PNG into straight 8-bit RGBA, and
 * LibpngDefaultPng encodes RGBA with libpng's default write settings, dropping alpha when asked.
 * Both catch libpng errors through setjmp and return an empty vector.
 */
#include "glyphwright/testing/libpng_reference.hpp"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace gw::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

Bytes DecodePngWithLibpng(const Bytes& png) {
    struct Reader {
        const Bytes* bytes;
        std::size_t at = 0;
    } reader{&png};
    png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(read);
    Bytes rgba;
    std::vector<png_bytep> rows;
    // Any libpng error after this, the reader's own png_error included, jumps back here and gives
    // an empty result.
    if (setjmp(png_jmpbuf(read))) {
        png_destroy_read_struct(&read, &info, nullptr);
        return {};
    }
    png_set_read_fn(read, &reader, [](png_structp self, png_bytep data, png_size_t length) {
        auto* from = static_cast<Reader*>(png_get_io_ptr(self));
        // Reading past the input's end is raised as a libpng error, so a truncated stream decodes
        // to empty.
        if (length > from->bytes->size() - from->at) png_error(self, "read past the end");
        std::copy_n(from->bytes->begin() + static_cast<std::ptrdiff_t>(from->at), length, data);
        from->at += length;
    });
    png_read_info(read, info);
    // Every colour type as 8-bit RGBA, colours exactly as stored.
    png_set_expand(read);
    png_set_strip_16(read);
    png_set_gray_to_rgb(read);
    png_set_filler(read, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(read, info);
    const png_uint_32 width = png_get_image_width(read, info);
    const png_uint_32 height = png_get_image_height(read, info);
    // After the transforms every colour type should give four bytes a pixel; otherwise the image
    // is refused.
    if (png_get_rowbytes(read, info) != std::size_t{width} * 4) png_error(read, "not four bytes a pixel");
    rgba.resize(std::size_t{width} * height * 4);
    rows.resize(height);
    // Row pointers point into rgba, so png_read_image writes the pixels straight into the result.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + std::size_t{y} * width * 4;
    png_read_image(read, rows.data());
    png_read_end(read, nullptr);
    png_destroy_read_struct(&read, &info, nullptr);
    return rgba;
}

Bytes LibpngDefaultPng(const Bytes& rgba, std::uint32_t width, std::uint32_t height, bool alpha) {
    // Refuses RGBA too short for its rows: width 2, height 3 and 20 bytes give 20 / 4 / 2 = 2 < 3.
    // A zero width divides by 1.
    if (rgba.size() / 4 / (width ? width : 1) < height) return {};
    Bytes rows;
    for (std::size_t i = 0; i < std::size_t{width} * height * 4; ++i) {
        // Without alpha every fourth byte is dropped, leaving packed RGB.
        if (alpha || i % 4 != 3) rows.push_back(rgba[i]);
    }
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToBytes, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y)
        png_write_row(png, rows.data() + std::size_t{y} * width * (alpha ? 4 : 3));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace gw::testing

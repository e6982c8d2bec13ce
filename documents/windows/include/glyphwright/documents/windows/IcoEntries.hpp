// Decoding the entries of an untrusted icon file into images that can be
// merged into a document, and filling a merged slot with one of them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "glyphwright/documents/windows/IcoParse.hpp"
#include "glyphwright/engine/IMTypes.h"

namespace gw::documents {

// One entry of the file, checked and decoded as far as merging needs.
struct IcoImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;  // the DIB's, or the directory's for a PNG image
    int32_t depth = -1;    // DepthForBitCount(bitCount)
    bool isPng = false;
    DibLayout dib;              // DIB images: rows inside the file buffer
    std::vector<uint8_t> rgba;  // PNG images: decoded RGBA, top row first
};

struct IcoReadHandlers {
    // A PNG image that is not 32-bit RGBA (0, 0, 0 when undecodable): width, height, bits.
    std::function<void(int32_t, int32_t, int32_t)> invalidPngDepth;
    // A DIB image whose bit count names no slot: bit count, width, height.
    std::function<void(int32_t, int32_t, int32_t)> invalidDepth;
    // The merge rule: the group whose slot image.depth is to be filled, or null to skip.
    std::function<IMResourceGroup*(const IcoImage&)> merge;
};

// Walks every directory entry: checks the limits, decodes, asks handlers.merge
// and fills the slot it names. 0, kIcoErrTooShort or kIcoErrNotIcon from the
// header, before anything is merged; then every whole entry is merged, and an
// entry whose data lie outside the file or are cut short (kIcoErrTooShort) or
// whose image has a size the reader does not take (kIcoErrImageSize) makes
// the result that code (the first such entry's).
int32_t ReadIconEntries(std::span<const uint8_t> file, const IcoReadHandlers& handlers);

// Fills slot image.depth of the group (already merged): a zeroed table and
// pixels, then the DIB's palette and rows, or the PNG's pixels. 0 or the
// engine's code, logged.
int32_t FillSlotFromImage(IMResourceGroup* group, const IcoImage& image);

}  // namespace gw::documents

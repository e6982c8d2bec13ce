/*
 * Reduces a group's 8-bit slot into an IndexedImage, encodes such images as BMP or GIF through
 * FreeImage, and turns a page scale into a resolution. ReduceToIndexed fills the index buffer,
 * palette and transparent index. EncodeBmp and EncodeGif both build an 8-bit bitmap through
 * IndexedBitmap and differ in how the transparent entry is written. An encode gives a FreeImage
 * memory stream, or null on any failure.
 */
#include "glyphwright/documents/images/ImageEncoders.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "glyphwright/documents/images/FreeImagePixels.hpp"
#include "glyphwright/engine/IMPixels.h"
#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::documents {

namespace {

BitmapPtr IndexedBitmap(const IndexedImage& image) {
    // Indices need at least one byte per pixel, with rows packed at width bytes; shorter buffers
    // give null.
    if (image.width < 1 || image.height < 1 ||
        image.indices.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return nullptr;
    }
    BitmapPtr bitmap =
        BitmapFromIndices(image.indices.data(), image.width, image.height, static_cast<std::size_t>(image.width));
    if (!bitmap) return nullptr;
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    // image.palette is read as 256 RGB triples, 768 bytes in all. The fourth byte of each entry
    // stays zero from BitmapFromIndices.
    for (std::size_t i = 0; i < 256; ++i) {
        palette[i].rgbRed = image.palette[3 * i];
        palette[i].rgbGreen = image.palette[3 * i + 1];
        palette[i].rgbBlue = image.palette[3 * i + 2];
    }
    return bitmap;
}

}  // namespace

int32_t ReduceToIndexed(IMResourceGroup* group, uint8_t threshold, IndexedImage& image) {
    // The image is reset first, so every failure returns an empty image.
    image = IndexedImage{};
    const int32_t dataSize = IMReducedDataSize(group, kIMDepth8Bit);
    const int32_t maskSize = IMReducedMaskSize(group, kIMDepth8Bit);
    const int32_t width = IMResourceGroupWidth(group);
    const int32_t height = IMResourceGroupHeight(group);
    // One index byte per pixel is required: a 10x4 group needs a data size of 40.
    if (dataSize <= 0 || maskSize <= 0 || width < 1 || height < 1 || int64_t{dataSize} != int64_t{width} * height) {
        return kIMErrNoPixels;
    }
    image.indices.resize(static_cast<std::size_t>(dataSize));
    std::vector<uint8_t> mask(static_cast<std::size_t>(maskSize));
    int32_t transparentIndex = -1;
    const int32_t error =
        IMReducePixels(group, kIMDepth8Bit, image.indices.data(), mask.data(), threshold, &transparentIndex);
    if (error != 0) return error;
    image.width = width;
    image.height = height;
    // Without colours the palette stays as it was reset.
    if (const uint8_t* colors = IMResourceColors(group, kIMDepth8Bit)) {
        std::memcpy(image.palette.data(), colors, image.palette.size());
    }
    // Any transparent index outside 0..255, including the -1 left when the reducer sets none, is
    // stored as -1.
    image.transparentIndex = (transparentIndex >= 0 && transparentIndex <= 255) ? transparentIndex : -1;
    return 0;
}

bool BottomLeftIsOpaque(const IndexedImage& image) {
    if (image.width < 1 || image.height < 1) return false;
    // Indices run top row first, so the bottom-left pixel is the first of the last row: for 4x3
    // that is index 8. With no transparent index (-1) no byte can match, so the corner counts as
    // opaque.
    const uint8_t bottomLeft =
        image.indices[static_cast<std::size_t>(image.height - 1) * static_cast<std::size_t>(image.width)];
    return static_cast<int32_t>(bottomLeft) != image.transparentIndex;
}

MemoryPtr EncodeBmp(const IndexedImage& image, std::array<uint8_t, 3> background) {
    BitmapPtr bitmap = IndexedBitmap(image);
    if (!bitmap) return nullptr;
    // The BMP gets no transparency, so the transparent palette entry takes the background colour
    // instead.
    if (image.transparentIndex >= 0) {
        RGBQUAD& entry = FreeImage_GetPalette(bitmap.get())[image.transparentIndex];
        entry.rgbRed = background[0];
        entry.rgbGreen = background[1];
        entry.rgbBlue = background[2];
    }
    return SaveToMemoryStream(FIF_BMP, bitmap.get(), BMP_DEFAULT);
}

MemoryPtr EncodeGif(const IndexedImage& image) {
    BitmapPtr bitmap = IndexedBitmap(image);
    if (!bitmap) return nullptr;
    if (image.transparentIndex >= 0) {
        // Every entry is opaque (255) except the transparent index, which gets 0.
        std::array<BYTE, 256> table;
        table.fill(255);
        table[static_cast<std::size_t>(image.transparentIndex)] = 0;
        FreeImage_SetTransparencyTable(bitmap.get(), table.data(), 256);
        FreeImage_SetTransparent(bitmap.get(), TRUE);
    }
    // A loop count of 1 means one play: the library then writes no looping block.
    TagPtr tag(FreeImage_CreateTag());
    if (tag) {
        LONG loop = 1;
        FreeImage_SetTagKey(tag.get(), "Loop");
        FreeImage_SetTagType(tag.get(), FIDT_LONG);
        FreeImage_SetTagCount(tag.get(), 1);
        FreeImage_SetTagLength(tag.get(), 4);
        FreeImage_SetTagValue(tag.get(), &loop);
        FreeImage_SetMetadata(FIMD_ANIMATION, bitmap.get(), FreeImage_GetTagKey(tag.get()), tag.get());
    }
    return SaveToMemoryStream(FIF_GIF, bitmap.get(), GIF_DEFAULT);
}

uint32_t DotsPerMeterForScale(float factor) {
    // Scale times 72 pixels per inch is converted to dots per metre, then 0.5 is subtracted and
    // the result truncated. Factor 1 gives 2834.645 - 0.5, truncated to 2834; factor 2 gives 5668.
    const double dots = std::trunc(static_cast<double>(factor) * 72.0 / 0.0254 - 0.5);
    if (!(dots >= 0.0)) return 0;  // also NaN
    // Values at or past the 32-bit maximum are clamped to it.
    if (dots >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(dots);
}

}  // namespace gw::documents

/*
 * Renders a layer-sized RGBA preview of a document's output. composeOutputImage checks the filter
 * type and size and allocates a blank image. Depending on the filter, it then composites every
 * group's drawn slots, only the selected group's slots, only the single selected slot, or a
 * template of grey boxes, one for each drawn slot, inside a frame. Within a group, slots are drawn
 * from depth 0 upward, each source-over what came before, so a later depth covers an earlier one
 * wherever it is opaque. Slots that are off or are clones are skipped in every mode.
 */
#include "glyphwright/editor/core/OutputImage.hpp"

#include <algorithm>
#include <cmath>

#include "glyphwright/editor/core/ControllerState.hpp"

namespace gw::editor {

namespace {

using documents::RGBAImage;
using documents::RGBAImageRef;

// A slot is drawn when it is on and not a clone.
bool isDrawnSlot(const BQDepthContent& slot) { return slot.resourceIsValid() != 0 && slot.resourceIsClone() == 0; }

std::uint8_t* pixelOf(RGBAImage& image, std::int64_t x, std::int64_t y) {
    // Four bytes per pixel, with rows bytesPerRow apart; nothing here checks bounds, so callers
    // must keep x and y inside the image.
    return image.bitmapData() + y * image.bytesPerRow() + x * 4;
}

// Source-over of premultiplied pixels: what lies under shows through in the
// measure the drawn pixel lets it.
void compositeOver(RGBAImage& target, const RGBAImage& source, std::int32_t left, std::int32_t top) {
    // Only the overlap of the placed source with the target is visited, and a negative offset
    // starts inside the source. Example: left = -3 with a 10-wide source over a 16-wide target
    // gives x0 = 0 and x1 = 7, reading source columns 3 to 9.
    const std::int64_t x0 = std::max<std::int64_t>(0, left);
    const std::int64_t y0 = std::max<std::int64_t>(0, top);
    const std::int64_t x1 = std::min<std::int64_t>(target.pixelsWide(), std::int64_t{left} + source.pixelsWide());
    const std::int64_t y1 = std::min<std::int64_t>(target.pixelsHigh(), std::int64_t{top} + source.pixelsHigh());
    for (std::int64_t y = y0; y < y1; ++y) {
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::uint8_t* s =
                source.pixelAt(static_cast<std::int32_t>(x - left), static_cast<std::int32_t>(y - top));
            std::uint8_t* d = pixelOf(target, x, y);
            // keep is how much of the destination survives, 255 minus the source alpha, and the
            // +127 rounds the division. An opaque source replaces the pixel and a fully
            // transparent one leaves it unchanged. For premultiplied input the sum cannot pass
            // 255.
            const unsigned keep = 255u - s[3];
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(s[c] + (d[c] * keep + 127u) / 255u);
        }
    }
}

// Pixel edges of a rectangle in layer units, cut to the image.
struct PixelBox {
    std::int64_t left, top, right, bottom;
};

PixelBox pixelBox(const RGBAImage& image, float x, float y, float width, float height) {
    // Edges round to the nearest pixel and right and bottom are exclusive, so x 1.5 with width 2
    // covers pixels 2 and 3. A box that ends up empty or inverted makes fillBox draw nothing.
    const auto edge = [](float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v))); };
    return {std::max<std::int64_t>(0, edge(x)), std::max<std::int64_t>(0, edge(y)),
            std::min<std::int64_t>(image.pixelsWide(), edge(x + width)),
            std::min<std::int64_t>(image.pixelsHigh(), edge(y + height))};
}

void fillBox(RGBAImage& image, const PixelBox& box, std::uint8_t grey) {
    for (std::int64_t y = box.top; y < box.bottom; ++y) {
        for (std::int64_t x = box.left; x < box.right; ++x) {
            std::uint8_t* d = pixelOf(image, x, y);
            d[0] = d[1] = d[2] = grey;
            d[3] = 255;
        }
    }
}

// A one-pixel frame along the inside of the rectangle.
void frameRect(RGBAImage& image, float x, float y, float width, float height, std::uint8_t grey) {
    const auto edge = [](float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v))); };
    const std::int64_t left = edge(x), top = edge(y), right = edge(x + width), bottom = edge(y + height);
    // A rectangle that rounds to no pixels draws no frame.
    if (right <= left || bottom <= top) return;
    const auto clip = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        fillBox(image,
                {std::max<std::int64_t>(0, l), std::max<std::int64_t>(0, t),
                 std::min<std::int64_t>(image.pixelsWide(), r), std::min<std::int64_t>(image.pixelsHigh(), b)},
                grey);
    };
    // Top, bottom, left, then right strips, each clipped to the image separately; corners are
    // painted twice with the same grey.
    clip(left, top, right, top + 1);
    clip(left, bottom - 1, right, bottom);
    clip(left, top, left + 1, bottom);
    clip(right - 1, top, right, bottom);
}

void drawSlot(RGBAImage& image, const BQDepthContent& slot) {
    if (!isDrawnSlot(slot)) return;
    const RGBAImageRef built = slot.resourceImage();
    // A slot that is on but has no built image adds nothing.
    if (!built) return;
    compositeOver(image, *built, slot.resourceOffsetX(), slot.resourceOffsetY());
}

void drawGroup(RGBAImage& image, const BQResourceContent& group) {
    // Ascending depth order decides which slot ends up on top.
    for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth) {
        if (const auto slot = group.contentForDepth(depth)) drawSlot(image, *slot);
    }
}

void drawTemplate(RGBAImage& image, const BQResourceContentArray& document, const OutputTemplate& outline) {
    // The frame spans one step from the preset origin, while each drawn slot's own rectangle is
    // filled solid with grey.
    frameRect(image, outline.presetRect.origin.x, outline.presetRect.origin.y, outline.stepSize.width,
              outline.stepSize.height, kTemplateFrameGrey);
    for (const auto& group : document) {
        for (std::int32_t depth = 0; depth < kIMNumDepths; ++depth) {
            const auto slot = group->contentForDepth(depth);
            if (!slot || !isDrawnSlot(*slot)) continue;
            const platform::Rect r = slot->resourceRect();
            fillBox(image, pixelBox(image, r.origin.x, r.origin.y, r.size.width, r.size.height), kTemplateFillGrey);
        }
    }
}

}  // namespace

documents::RGBAImageRef composeOutputImage(std::int32_t filterType, const BQResourceContentArray& document,
                                           std::int32_t layerWidth, std::int32_t layerHeight,
                                           const OutputSelection& selection, const OutputTemplate& outline) {
    // Only the filter types from kFilterTypeAll through kFilterTypeTemplate are accepted.
    if (filterType < kFilterTypeAll || filterType > kFilterTypeTemplate) return nullptr;
    // Width is capped at INT32_MAX / 4 so that the row byte count, width × 4, fits in int32.
    if (layerWidth <= 0 || layerHeight <= 0 || layerWidth > INT32_MAX / 4) return nullptr;
    // A blank (all zero) image: initWithRGBA of no pixels is refused, so make it directly.
    auto image =
        std::make_shared<RGBAImage>(platform::Size{static_cast<float>(layerWidth), static_cast<float>(layerHeight)},
                                    layerWidth, layerHeight, layerWidth * 4);
    switch (filterType) {
        case kFilterTypeAll:
            for (const auto& group : document) drawGroup(*image, *group);
            break;
        case kFilterTypeGroup:
            // Without a selected group the result is still a blank image, not null.
            if (selection.group) drawGroup(*image, *selection.group);
            break;
        case kFilterTypeResource:
            if (selection.group) {
                // Only the slot at selection.depth is drawn, and it is still subject to the on and
                // not-clone rule.
                if (const auto slot = selection.group->contentForDepth(selection.depth)) drawSlot(*image, *slot);
            }
            break;
        case kFilterTypeTemplate:
            drawTemplate(*image, document, outline);
            break;
    }
    return image;
}

}  // namespace gw::editor

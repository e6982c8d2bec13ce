/*
 * Decodes the sample artwork once into a packed straight-RGBA buffer and builds from it a document
 * of six icon groups whose slots lie over the icons in that image. sampleLayer keeps the decoded
 * layer in a function-local static. makeSampleDocument replaces the state's groups and points the
 * state at that layer's pixels, so the layer must outlive the state. A file that cannot be read
 * ends the process with status 1.
 */
#include "SampleDocument.hpp"

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glyphwright/engine/IMTypes.h"

namespace gw::editor::bench {

namespace {

// Where make_artwork.py puts each icon: top-aligned, 16 pixels apart.
struct IconPlace {
    std::int32_t size;
    std::int32_t x;
    bool allDepths;
};
// Each x is the previous x plus that icon's size plus 16: 16 + 512 + 16 = 544, 544 + 256 + 16 =
// 816, and so on up to 1072.
constexpr IconPlace kIcons[] = {{512, 16, false}, {256, 544, false}, {128, 816, false},
                                {48, 960, true},  {32, 1024, true},  {16, 1072, true}};
constexpr std::int32_t kTop = 16;

SampleLayer loadSample() {
    const QImage image = QImage(QStringLiteral(GW_SAMPLE_ARTWORK)).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", GW_SAMPLE_ARTWORK);
        std::exit(1);
    }
    SampleLayer layer;
    layer.width = image.width();
    layer.height = image.height();
    layer.rgba.resize(static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height) * 4);
    // Rows are copied one at a time so the buffer holds exactly width * 4 bytes per row, whatever
    // the image's own line stride is.
    for (std::int32_t y = 0; y < layer.height; ++y)
        std::memcpy(layer.rgba.data() + static_cast<std::size_t>(y) * layer.width * 4, image.constScanLine(y),
                    static_cast<std::size_t>(layer.width) * 4);
    return layer;
}

}  // namespace

const SampleLayer& sampleLayer() {
    static const SampleLayer layer = loadSample();
    return layer;
}

void makeSampleDocument(ControllerState& state, const SampleLayer& layer) {
    state.resourceContentArray.clear();
    for (const IconPlace& icon : kIcons) {
        auto group = BQResourceContent::create();
        group->setResourceWidth(icon.size);
        group->setResourceHeight(icon.size);
        group->depth32bit()->setResourceOffsetX(icon.x);
        group->depth32bit()->setResourceOffsetY(kTop);
        if (icon.allDepths) {
            // The three smaller sizes also get 8-, 4- and 1-bit slots marked valid, placed where
            // their 32-bit slot is.
            for (std::int32_t depth : {kIMDepth8Bit, kIMDepth4Bit, kIMDepth1Bit}) {
                const auto slot = group->contentForDepth(depth);
                slot->setResourceIsValid(true);
                slot->setResourceOffsetX(icon.x);
                slot->setResourceOffsetY(kTop);
            }
        }
        state.resourceContentArray.push_back(group);
    }
    // The state is given layer.rgba's data pointer and a row stride of width * 4 bytes.
    state._layerImage = layer.rgba.data();
    state._layerWidth = layer.width;
    state._layerHeight = layer.height;
    state._layerRowBytes = layer.width * 4;
}

}  // namespace gw::editor::bench

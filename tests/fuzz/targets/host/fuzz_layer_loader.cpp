// Feeds arbitrary bytes to gwhost's layer loader: the header checks and the
// run's memory budget, then the PNG, TIFF, BMP and GIF decoders behind them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "glyphwright/host/layer_budget.hpp"
#include "glyphwright/host/rgba_image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::host::RgbaImage layer;
    if (!gw::host::ReadRgbaImage(std::span(data, size), "input", &layer).empty()) return 0;
    // An accepted layer is whole, and its run stays within the budget.
    const auto pixels = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    if (layer.width <= 0 || layer.height <= 0 || layer.pixels.size() != pixels * 4) __builtin_trap();
    if (gw::host::LayerRunBytes(layer.width, layer.height, 0) > gw::host::kLayerBudgetBytes) __builtin_trap();
    return 0;
}

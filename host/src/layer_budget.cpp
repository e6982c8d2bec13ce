/*
 * Estimates the memory a layer costs gwhost, and turns an empty, oversized or over-budget layer
 * into a message.
 */
#include "glyphwright/host/layer_budget.hpp"

#include <algorithm>

#include "glyphwright/host/rgba_image.hpp"

namespace gw::host {
namespace {

constexpr int64_t kMegabyte = int64_t{1} << 20;

// Rounds up, so 1 byte reads as 1 MB and the message never understates.
std::string megabytes(int64_t bytes) { return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB"; }

}  // namespace

int64_t LayerRunBytes(int64_t width, int64_t height, int64_t decodedBytes) {
    const int64_t rgba = width * height * 4;
    // The larger of the run's copies and the load peak. At 4096 by 4096 one copy is 64 MB, so the
    // run needs 320 MB; a 128 MB decoded bitmap loads in 192 MB, so 320 MB counts.
    return std::max(rgba * kLayerCopies, std::max(decodedBytes, rgba) + rgba);
}

std::string LayerSizeProblem(const std::string& what, int64_t width, int64_t height, int64_t decodedBytes) {
    const std::string bitmap = what + " of " + std::to_string(width) + " by " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) return bitmap + " is empty";
    // Checked first: sides within int32 rows keep the product below in range.
    if (width > kMaxImageSide || height > kMaxImageSide) {
        return bitmap + " is over the limit of " + std::to_string(kMaxImageSide) + " pixels a side";
    }
    const int64_t bytes = LayerRunBytes(width, height, decodedBytes);
    // At 8192 by 8192 a run already needs 1280 MB, so such a layer is refused against the 1024 MB
    // limit.
    if (bytes <= kLayerBudgetBytes) return {};
    return bitmap + " needs " + megabytes(bytes) + " while the filter runs, over the limit of " +
           megabytes(kLayerBudgetBytes);
}

}  // namespace gw::host

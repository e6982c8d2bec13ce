/*
 * Computes power-of-two view scales: the largest that fits an image in an area, doubling and
 * halving within kMinimumScale and kMaximumScale, and a fallback for unusable stored scales. It
 * also maps view modes to zoom targets, cycles through three modes and fetches the preview image
 * for a selected cell.
 */
#include "glyphwright/editor/core/ViewScale.hpp"

#include <algorithm>
#include <cmath>

#include "glyphwright/editor/core/EditingKeys.hpp"

namespace gw::editor {

namespace {

// Whole part of a quotient; an infinite or undefined one (an extent of 0)
// counts as 0.
std::int32_t wholeQuotient(float numerator, float denominator) {
    const float quotient = numerator / denominator;
    if (!std::isfinite(quotient)) return 0;
    // The quotient is cut to its whole part: 2.9 gives 2.
    return platform::truncateToInt32(quotient);
}

// floor(log2(a / i)) when the area is larger, -1 - floor(log2(i / a)) otherwise.
std::int32_t axisExponent(float image, float available) {
    std::int32_t exponent = 0;
    // Image 32 in 200: quotient 6 halves 6, 3, 1, giving 2 and scale 4. Image 100 in 30: quotient
    // 3 gives -2 and scale 0.25. Equal extents take the else branch: quotient 1 leaves -1, half
    // size.
    if (available > image) {
        for (std::int32_t k = wholeQuotient(available, image); k > 1; k /= 2) ++exponent;
    } else {
        exponent = -1;
        for (std::int32_t k = wholeQuotient(image, available); k > 1; k /= 2) --exponent;
    }
    return exponent;
}

}  // namespace

float fitScale(platform::Size image, platform::Size available) {
    const std::int32_t exponent =
        std::min(axisExponent(image.width, available.width), axisExponent(image.height, available.height));
    const auto scale = static_cast<float>(std::pow(2.0, exponent));
    return std::clamp(scale, kMinimumScale, kMaximumScale);
}

std::optional<platform::Size> zoomedIn(platform::Size scale) {
    // Both components must be below the maximum; a NaN component also fails the test and gives
    // nullopt, as in zoomedOut below.
    if (!(scale.width < kMaximumScale && scale.height < kMaximumScale)) return std::nullopt;
    return platform::Size{scale.width * 2.0f, scale.height * 2.0f};
}

std::optional<platform::Size> zoomedOut(platform::Size scale) {
    if (!(scale.width > kMinimumScale && scale.height > kMinimumScale)) return std::nullopt;
    return platform::Size{scale.width / 2.0f, scale.height / 2.0f};
}

float usableStoredScale(double stored) {
    const auto scale = static_cast<float>(stored);
    // NaN, infinite, zero and negative values all become 1.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

ZoomTarget zoomTargetForViewMode(std::int32_t viewMode) {
    switch (viewMode) {
        case 0:
            return ZoomTarget::capture;
        case 1:
            return ZoomTarget::preview;
        default:
            return ZoomTarget::none;
    }
}

// Cycles 0, 1, 2, 0; any value of 2 or more returns to 0, and negative values step up by one.
std::int32_t nextViewMode(std::int32_t viewMode) { return viewMode >= 2 ? 0 : viewMode + 1; }

documents::RGBAImageRef previewImageForSelection(const ResourceArrayController& resources, std::int32_t row,
                                                 std::int32_t resourceColumn) {
    const auto group = resources.arrangedObjectAt(row);
    const auto keyPath = previewKeyPathForResourceColumn(resourceColumn);
    if (!group || !keyPath) return nullptr;
    // A value that is not an RGBAImage gives a null image.
    return std::dynamic_pointer_cast<documents::RGBAImage>(group->valueForKeyPath(*keyPath).toObject());
}

}  // namespace gw::editor

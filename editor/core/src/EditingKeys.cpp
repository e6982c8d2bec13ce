/*
 * Builds the key-path strings the editor observes and binds, and maps resource table columns 0 to
 * 3 to image depths and back.
 */
#include "glyphwright/editor/core/EditingKeys.hpp"

#include "glyphwright/engine/IMTypes.h"

namespace gw::editor {

namespace {

// Indexed by resource column, so column 0 names the 32-bit slot and column 3 the 1-bit slot.
constexpr const char* kResourceColumnKeys[] = {"depth32bit", "depth8bit", "depth4bit", "depth1bit"};

bool isResourceColumn(std::int32_t resourceColumn) { return resourceColumn >= 0 && resourceColumn <= 3; }

}  // namespace

std::string valuesKeyPathTo(std::string_view key) { return "values." + std::string(key); }

std::string contentKeyPathTo(std::string_view key) { return "content." + std::string(key); }

std::string contentKeyPathTo(std::string_view depthKey, std::string_view key) {
    return "content." + std::string(depthKey) + "." + std::string(key);
}

std::optional<std::string> keyForResourceColumn(std::int32_t resourceColumn) {
    if (!isResourceColumn(resourceColumn)) return std::nullopt;
    return std::string(kResourceColumnKeys[resourceColumn]);
}

std::optional<std::string> previewKeyPathForResourceColumn(std::int32_t resourceColumn) {
    const auto key = keyForResourceColumn(resourceColumn);
    if (!key) return std::nullopt;
    // Appended to the bare column key rather than a content path, so column 0 gives
    // depth32bit.previewImage.
    return *key + ".previewImage";
}

std::int32_t depthForResourceColumn(std::int32_t resourceColumn) {
    // Columns run opposite to depths: column 0 gives kIMDepth32Bit, column 2 gives kIMDepth32Bit -
    // 2, and any column outside 0 to 3 gives -1.
    return isResourceColumn(resourceColumn) ? kIMDepth32Bit - resourceColumn : -1;
}

std::int32_t resourceColumnForDepth(std::int32_t depth) {
    // Inverse of depthForResourceColumn: kIMDepth32Bit gives column 0, and depths outside
    // kIMDepth1Bit to kIMDepth32Bit give -1.
    return depth >= kIMDepth1Bit && depth <= kIMDepth32Bit ? kIMDepth32Bit - depth : -1;
}

}  // namespace gw::editor

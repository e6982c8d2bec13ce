// The BMP, GIF, PNG and TIFF writers over engine groups. The document-level
// writers hand in their groups, settings and alerts; everything else is here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "glyphwright/engine/IMTypes.h"

// Error codes of image files (0 is success).
namespace gw::documents {

inline constexpr int32_t kImageErrNoContent = -3000;
inline constexpr int32_t kImageErrSave = -3010;

// The destination of a group's file, from the writer's path template.
using PathForSize = std::function<std::filesystem::path(int32_t width, int32_t height)>;

struct IndexedWriteOptions {
    uint8_t threshold = 0;
    std::array<uint8_t, 3> background{};  // BMP only
    // Called when a BMP's bottom-left pixel is opaque: width, height.
    std::function<void(int32_t, int32_t)> opaqueCornerAlert;
};

enum class IndexedFormat { kBmp, kGif };
enum class RgbaFormat { kPng, kTiff };

// One file per group of state 0 with an 8-bit slot with pixels; 0,
// kImageErrNoContent, kImageErrSave, or the engine's reduction code (then at once).
int32_t WriteIndexedFiles(IndexedFormat format, std::span<IMResourceGroup* const> groups, const PathForSize& pathFor,
                          const IndexedWriteOptions& options);

// One file per group of state 0 with a 32-bit slot with pixels; 0,
// kImageErrNoContent or kImageErrSave.
int32_t WriteRgbaFiles(RgbaFormat format, std::span<IMResourceGroup* const> groups, const PathForSize& pathFor);

struct TiffPagesOptions {
    bool optimize = false;
    // Called for a group whose proportions differ from the base: width, height,
    // base width, base height.
    std::function<void(int32_t, int32_t, int32_t, int32_t)> aspectAlert;
};

// One multi-page TIFF; 0, kImageErrNoContent or kImageErrSave.
int32_t WriteTiffPages(std::span<IMResourceGroup* const> groups, const std::filesystem::path& path,
                       const TiffPagesOptions& options);

}  // namespace gw::documents

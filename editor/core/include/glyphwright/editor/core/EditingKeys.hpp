#pragma once
// Settings keys read and written by the editing commands, the columns of the
// resource table and the key paths into the document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw::editor {

inline constexpr std::string_view kBehaviorRenderMode = "BehaviorRenderMode";
inline constexpr std::string_view kWindowsColorTable = "WindowsColorTable";
inline constexpr std::string_view kWindowsAlphaThreshold = "WindowsAlphaThreshold";
inline constexpr std::string_view kInterfacePreviewMode = "InterfacePreviewMode";
inline constexpr std::string_view kInterfaceCaptureMode = "InterfaceCaptureMode";
inline constexpr std::string_view kInterfaceHideInspector = "InterfaceHideInspector";
inline constexpr std::string_view kInterfaceCaptureScale = "InterfaceCaptureScale";
inline constexpr std::string_view kInterfacePreviewScale = "InterfacePreviewScale";
inline constexpr std::string_view kInterfaceViewMode = "InterfaceViewMode";
inline constexpr std::string_view kBehaviorZoomPreview = "BehaviorZoomPreview";

// "values." + key: a key path into the settings.
std::string valuesKeyPathTo(std::string_view key);
// "content." + key: a key path from the array controller into every group.
std::string contentKeyPathTo(std::string_view key);
// "content." + depth key + "." + key.
std::string contentKeyPathTo(std::string_view depthKey, std::string_view key);

// Resource columns 0 to 3 are the 32-, 8-, 4- and 1-bit slots.
// "depth32bit", "depth8bit", "depth4bit", "depth1bit"; none for other columns.
std::optional<std::string> keyForResourceColumn(std::int32_t resourceColumn);
// depth key + ".previewImage"; none for other columns.
std::optional<std::string> previewKeyPathForResourceColumn(std::int32_t resourceColumn);
// Depth index 3, 2, 1, 0 for resource columns 0 to 3; -1 for any other column.
std::int32_t depthForResourceColumn(std::int32_t resourceColumn);
// The inverse: resource column 3, 2, 1, 0 for depths 0 to 3; -1 otherwise.
std::int32_t resourceColumnForDepth(std::int32_t depth);

}  // namespace gw::editor

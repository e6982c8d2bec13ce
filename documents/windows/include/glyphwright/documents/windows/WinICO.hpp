// Windows icon files (ICO, also favicons) of a document: one file with every
// image, or one file per group, and reading such files back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/documents/windows/IcoBuilder.hpp"
#include "glyphwright/documents/windows/IcoFormat.hpp"

namespace gw::documents {

// One file at path: 0, kIcoErrNoData or kIcoErrWrite. With WindowsSaveBoth and
// WindowsCompressPNG on, the compressed twin NAME_comp.EXT is written first.
std::int32_t WriteWinICO(const std::string& path, const BQResourceContentArray& contents);

// One file per group of at most 256 x 256 at the template (a "%d" for the
// width, then one for the height): 0, or the first error other than kIcoErrNoData.
std::int32_t WriteWinICOMultiple(const std::string& pathTemplate, const BQResourceContentArray& contents);

// A complete icon file of every group of contents, or of content alone when
// it is given; none when nothing is to be written or a reduction failed.
std::optional<std::vector<std::uint8_t>> BuildIconData(const BQResourceContentArray* contents,
                                                       const BQResourceContent* content, std::uint8_t threshold,
                                                       bool compress);

// Writes data at path, or at the template filled with width and height when
// both are above 0, replacing any file there: 0, kIcoErrNoData (no data) or kIcoErrWrite.
std::int32_t WriteData(const std::optional<std::vector<std::uint8_t>>& data, const std::string& path,
                       std::int32_t width, std::int32_t height);

// Appends the group's eligible images: state 0, a built resource image, an
// existing slot with effective pixels; with ignore, no 1-bit image and
// nothing of a group above 256 pixels.
void UpdateResourceMap(const BQResourceContent& content, bool ignore, ResourceMap& map);

// The twin of a destination or template: FOLDER/NAME_comp.EXT, or
// FOLDER/NAME_comp when it has no extension.
std::string CompressedTwinPath(const std::string& path);

// Merges every whole image of the file into the document: 0, or
// kIcoErrTooShort, kIcoErrNotIcon or kIcoErrImageSize for a damaged file
// (ReadIconEntries says which; what was merged before stays).
std::int32_t ReadWinICO(const std::string& path, BQResourceContentArray& contents, bool* changed);

}  // namespace gw::documents

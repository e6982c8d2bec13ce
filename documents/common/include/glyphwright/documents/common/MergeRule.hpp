#pragma once
// The rule by which every reader adds an image it read to the open document.
#include <cstdint>
#include <memory>

#include "glyphwright/documents/BQResourceContent.hpp"

namespace gw::documents {

// An image read from a file: its size, group state, target depth slot and
// the bit count it was stored with.
struct BQMergeImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t state = 0;
    std::int32_t depth = 0;
    std::int32_t bitCount = 0;
};

// FilesUnknownType values.
enum BQFilesUnknownType : std::int32_t {
    kBQFilesUnknownAsk = 0,
    kBQFilesUnknownAccept = 1,
    // any other value: ignore
};

// The depth content to fill with the image, or null when the image is
// skipped (invalid depth, refused by the setting or by the user). Adds a
// group or makes a slot valid and no clone as the setting or the user allows,
// and then sets *changed.
std::shared_ptr<BQDepthContent> BQMergeImageIntoDocument(BQResourceContentArray& contents, bool* changed,
                                                         const BQMergeImage& image, std::int32_t filesUnknownType);

}  // namespace gw::documents

/*
 * Decides where a read image goes in the document. It looks for a group with the same width,
 * height and state, and returns that group's slot for the image's depth, consulting the setting or
 * the user before it validates a slot or detaches a clone. With no matching group it asks again,
 * then builds and appends a new one.
 */
#include "glyphwright/documents/common/MergeRule.hpp"

#include <string>

#include "glyphwright/documents/common/ReaderAlerts.hpp"

namespace gw::documents {

namespace {

// Whether the setting, or the user when the setting says ask, accepts.
bool Accepts(std::int32_t filesUnknownType, const char* messageKey, const std::vector<platform::FormatArg>& arguments) {
    // Accept returns without asking, and any value other than ask or accept refuses silently.
    if (filesUnknownType == kBQFilesUnknownAccept) return true;
    if (filesUnknownType != kBQFilesUnknownAsk) return false;
    return ShowDocumentAlert(messageKey, "UpdatePreset", "IgnoreResource", arguments) == 1;
}

}  // namespace

std::shared_ptr<BQDepthContent> BQMergeImageIntoDocument(BQResourceContentArray& contents, bool* changed,
                                                         const BQMergeImage& image, std::int32_t filesUnknownType) {
    // Depths outside 1-bit to 32-bit are refused, and the alert names the stored bit count, not
    // the slot.
    if (image.depth < kIMDepth1Bit || image.depth > kIMDepth32Bit) {
        ShowDocumentAlert("OpenInvalidDepth", "OK", "", {image.bitCount, image.width, image.height});
        return nullptr;
    }
    for (const auto& content : contents) {
        if (!content || content->resourceWidth() != image.width || content->resourceHeight() != image.height ||
            content->resourceState() != image.state) {
            continue;
        }
        auto slot = content->contentForDepth(image.depth);
        const bool exists = slot->resourceIsValid() != 0;
        // A valid slot that is not a clone already has its own pixels, so it is returned without
        // asking and *changed is left alone.
        if (exists && slot->resourceIsClone() == 0) return slot;
        const char* depthName = slot->resourceDepthName();
        if (!Accepts(filesUnknownType, exists ? "OpenUpdateClone" : "OpenNewResource",
                     {std::string(depthName ? depthName : ""), image.width, image.height})) {
            return nullptr;
        }
        if (!exists) slot->setResourceIsValid(true);
        slot->setResourceIsClone(false);
        *changed = true;
        return slot;
    }
    // The loop returns at the first group of matching size and state, so reaching here means there
    // is none.
    if (!Accepts(filesUnknownType, "OpenNewGroup", {image.bitCount, image.width, image.height})) return nullptr;
    auto content = BQResourceContent::create();
    content->setResourceWidth(image.width);
    content->setResourceHeight(image.height);
    content->setResourceState(image.state);
    auto slot = content->contentForDepth(image.depth);
    // Only for other depths is the 32-bit slot invalidated and the target made valid; a 32-bit
    // image keeps the slot as create() left it.
    if (image.depth != kIMDepth32Bit) {
        content->depth32bit()->setResourceIsValid(false);
        slot->setResourceIsValid(true);
    }
    slot->setResourceIsClone(false);
    contents.push_back(content);
    *changed = true;
    return slot;
}

}  // namespace gw::documents

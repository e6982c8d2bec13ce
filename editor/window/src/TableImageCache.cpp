/*
 * Looks up a slot image's table image by the image's address. A hit needs the stored weak
 * reference to still be live; on a miss, expired entries are swept, then a table image is made and
 * stored.
 */
#include "TableImageCache.hpp"

#include <iterator>

#include "glyphwright/editor/window/ImageConversion.hpp"
#include "glyphwright/editor/window/MainController.hpp"

namespace gw::editor {

QImage TableImageCache::imageFor(const documents::RGBAImageRef& image) {
    if (!image) return {};
    if (const auto found = entries_.find(image.get()); found != entries_.end() && !found->second.source.expired())
        return found->second.image;
    // Entries of released images go before a new one comes in.
    for (auto entry = entries_.begin(); entry != entries_.end();)
        entry = entry->second.source.expired() ? entries_.erase(entry) : std::next(entry);
    QImage tableImage = MainController::tableImage(toQImage(image));
    // Keeping a weak reference leaves the image's lifetime to its owners.
    entries_[image.get()] = Entry{image, tableImage};
    return tableImage;
}

}  // namespace gw::editor

/*
 * Keeps an ordered list of decoder classes and, for a file, picks the first class whose claimed
 * types match the file's extension, ignoring ASCII case. That class is then handed the whole
 * file's bytes. Registration order is therefore priority, and registerViewerImageReps arranges the
 * order so the Windows icon decoder is consulted before the general bitmap decoder.
 */
#include "glyphwright/viewer/image_rep_registry.hpp"

#include <algorithm>
#include <system_error>

#include "glyphwright/platform/file_contents.hpp"
#include "glyphwright/viewer/bitmap_image_rep.hpp"
#include "glyphwright/viewer/freeimage_decoders.hpp"
#include "glyphwright/viewer/icns_image_rep.hpp"
#include "glyphwright/viewer/xpicon_image_rep.hpp"

namespace gw::viewer {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    // Directories, missing paths and other non-regular files give nothing, and the error_code
    // overload keeps this check from throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return platform::readFileBytes(path, kMaxImageFileBytes);
}

}  // namespace

// ranges::equal compares the sizes first, so strings of different length are unequal. Only A to Z
// are folded, and other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

void ImageRepRegistry::registerClass(std::shared_ptr<const ImageRepClass> repClass) {
    // A null class is dropped. Duplicate names are not checked, and lookups return the earlier
    // one.
    if (repClass) classes_.push_back(std::move(repClass));
}

bool ImageRepRegistry::unregisterClass(std::string_view className) {
    // Removes every class of that name, and is true when at least one was removed.
    return std::erase_if(classes_, [&](const auto& c) { return c->className() == className; }) > 0;
}

std::shared_ptr<const ImageRepClass> ImageRepRegistry::findClass(std::string_view className) const {
    for (const auto& c : classes_) {
        if (c->className() == className) return c;
    }
    return nullptr;
}

// The first class in registration order that has a matching type wins, so a type claimed by two
// classes goes to the one registered earlier.
const ImageRepClass* ImageRepRegistry::classForFileType(std::string_view fileType) const {
    for (const auto& c : classes_) {
        for (const std::string& type : c->imageUnfilteredFileTypes()) {
            if (equalsIgnoringCase(type, fileType)) return c.get();
        }
    }
    return nullptr;
}

std::optional<Image> ImageRepRegistry::imageWithContentsOfFile(const std::filesystem::path& path) const {
    // extension() keeps the leading dot, so '.ico' becomes 'ico'. A path without an extension
    // looks up the empty type.
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    const ImageRepClass* repClass = classForFileType(extension);
    if (!repClass) return std::nullopt;
    const auto bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    Image image;
    // A decoder returning nothing still yields an Image, with no representations. Only an
    // unclaimed type or an unreadable file yields nothing.
    if (auto reps = repClass->imageRepsWithData(*bytes)) image.representations = std::move(*reps);
    return image;
}

void registerViewerImageReps(ImageRepRegistry& registry) {
    // A function-local static, built once, that outlives the registered classes holding references
    // to it.
    static const FreeImageDecoders platformDecoders;
    registry.registerClass(std::make_shared<BitmapImageRep>(platformDecoders));
    registry.registerClass(std::make_shared<IcnsImageRep>());
    // Take the bitmap class out and put it back behind the icon decoder, so
    // icon files reach the decoder that reports their depths.
    auto bitmapClass = registry.findClass("BitmapImageRep");
    registry.unregisterClass("BitmapImageRep");
    registry.registerClass(std::make_shared<XPIconImageRep>(platformDecoders));
    registry.registerClass(std::move(bitmapClass));
}

}  // namespace gw::viewer

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "glyphwright/viewer/bitmap_rep.hpp"
#include "glyphwright/viewer/image_rep_class.hpp"

namespace gw::viewer {

// Files larger than this are not read into memory.
inline constexpr std::uintmax_t kMaxImageFileBytes = 256ull << 20;

// The ordered list of representation classes that image loading consults by
// file type; the first class claiming a type decodes it.
class ImageRepRegistry {
public:
    void registerClass(std::shared_ptr<const ImageRepClass> repClass);
    // Removes the class of that name; true when one was registered.
    bool unregisterClass(std::string_view className);
    std::shared_ptr<const ImageRepClass> findClass(std::string_view className) const;
    const std::vector<std::shared_ptr<const ImageRepClass>>& registeredClasses() const { return classes_; }

    // The first class claiming the type, compared without regard to case.
    const ImageRepClass* classForFileType(std::string_view fileType) const;

    // The image of a file, decoded by the class its extension selects; nothing
    // when no class claims the type or the file cannot be read. The image may
    // hold no representation.
    std::optional<Image> imageWithContentsOfFile(const std::filesystem::path& path) const;

private:
    std::vector<std::shared_ptr<const ImageRepClass>> classes_;
};

// Fills a registry the way the viewer starts: the platform's bitmap and icns
// classes, then the icon decoder moved ahead of the bitmap class.
void registerViewerImageReps(ImageRepRegistry& registry);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace gw::viewer

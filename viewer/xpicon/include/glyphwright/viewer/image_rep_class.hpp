#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/viewer/bitmap_rep.hpp"

namespace gw::viewer {

// A decoder that the image loading consults by file type.
class ImageRepClass {
public:
    virtual ~ImageRepClass() = default;
    virtual std::string_view className() const = 0;
    // The file types (extensions without the dot) it claims.
    virtual std::vector<std::string> imageUnfilteredFileTypes() const = 0;
    // The representations of a whole file's bytes, or nothing.
    virtual std::optional<std::vector<BitmapRep>> imageRepsWithData(std::span<const std::uint8_t> data) const = 0;
};

}  // namespace gw::viewer

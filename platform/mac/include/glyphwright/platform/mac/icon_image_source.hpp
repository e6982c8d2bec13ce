#pragma once
// An image source over an icon family's bytes: every full-colour image of the
// family's own elements (not of its variants), in the order they lie in the
// family, each drawn as premultiplied RGBA into a buffer of its own size.
#include <cstdint>
#include <span>
#include <vector>

#include "glyphwright/platform/mac/icon_family.hpp"

namespace gw::mac {

struct IconSourceImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bitsPerPixel = 32;
  OSType elementType = 0;
};

class IconImageSource {
 public:
  // An unreadable block gives a source without images.
  explicit IconImageSource(std::span<const std::uint8_t> familyBytes);
  explicit IconImageSource(IconFamily family);

  std::size_t Count() const { return images_.size(); }
  const IconSourceImage& ImageAt(std::size_t index) const { return images_.at(index); }

  // Premultiplied RGBA of the image at `index`, rows top-down, 4 * width bytes
  // per row; empty when its data cannot be decoded.
  std::vector<std::uint8_t> DrawPremultipliedRGBA(std::size_t index) const;
  // The same pixels with straight alpha.
  std::vector<std::uint8_t> StraightRGBA(std::size_t index) const;

 private:
  void Scan();
  IconFamily family_;
  std::vector<IconSourceImage> images_;
};

}  // namespace gw::mac

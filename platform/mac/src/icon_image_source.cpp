#include "glyphwright/platform/mac/icon_image_source.hpp"

#include "glyphwright/platform/mac/png_codec.hpp"

namespace gw::mac {
namespace {

// The 8-bit mask that belongs to a packed 24-bit element.
OSType MaskFor(OSType type) {
  switch (type) {
    case FourCC("is32"): return FourCC("s8mk");
    case FourCC("il32"): return FourCC("l8mk");
    case FourCC("ih32"): return FourCC("h8mk");
    case FourCC("it32"): return FourCC("t8mk");
    default: return 0;
  }
}

bool HoldsPngOrArgb(OSType type) {
  switch (type) {
    case FourCC("ic04"): case FourCC("ic05"): case FourCC("ic07"): case FourCC("ic08"): case FourCC("ic09"):
    case FourCC("ic10"): case FourCC("ic11"): case FourCC("ic12"): case FourCC("ic13"): case FourCC("ic14"):
      return true;
    default:
      return false;
  }
}

std::uint8_t Premultiply(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((unsigned{channel} * alpha + 127) / 255);
}

}  // namespace

IconImageSource::IconImageSource(std::span<const std::uint8_t> familyBytes) {
  if (auto parsed = IconFamily::Parse(familyBytes)) family_ = std::move(*parsed);
  Scan();
}

IconImageSource::IconImageSource(IconFamily family) : family_(std::move(family)) { Scan(); }

void IconImageSource::Scan() {
  for (const auto& element : family_.Elements()) {
    const std::uint32_t size = IconElementSize(element.type);
    if (MaskFor(element.type) != 0) {
      images_.push_back({size, size, 32, element.type});
    } else if (HoldsPngOrArgb(element.type)) {
      if (auto dimensions = PngDimensions(element.data)) {
        images_.push_back({dimensions->first, dimensions->second, 32, element.type});
      } else if (element.data.size() == std::size_t{size} * size * 4) {
        images_.push_back({size, size, 32, element.type});
      }
    }
  }
}

std::vector<std::uint8_t> IconImageSource::StraightRGBA(std::size_t index) const {
  if (index >= images_.size()) return {};
  const IconSourceImage& image = images_[index];
  const std::size_t pixels = std::size_t{image.width} * image.height;
  std::vector<std::uint8_t> rgba;
  if (OSType maskType = MaskFor(image.elementType)) {
    std::vector<std::uint8_t> xrgb;
    if (family_.GetData(image.elementType, xrgb) != noErr) return {};
    const IconElement* mask = family_.Find(maskType);
    const bool hasMask = mask && mask->data.size() >= pixels;
    rgba.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
      rgba[i * 4] = xrgb[i * 4 + 1];
      rgba[i * 4 + 1] = xrgb[i * 4 + 2];
      rgba[i * 4 + 2] = xrgb[i * 4 + 3];
      rgba[i * 4 + 3] = hasMask ? mask->data[i] : 0xFF;
    }
    return rgba;
  }
  const IconElement* element = family_.Find(image.elementType);
  if (!element) return {};
  if (HasPngSignature(element->data)) {
    auto decoded = DecodePng(element->data, 1024);
    if (!decoded || decoded->width != image.width || decoded->height != image.height) return {};
    return std::move(decoded->rgba);
  }
  // Raw ARGB of the exact size.
  rgba.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba[i * 4] = element->data[i * 4 + 1];
    rgba[i * 4 + 1] = element->data[i * 4 + 2];
    rgba[i * 4 + 2] = element->data[i * 4 + 3];
    rgba[i * 4 + 3] = element->data[i * 4];
  }
  return rgba;
}

std::vector<std::uint8_t> IconImageSource::DrawPremultipliedRGBA(std::size_t index) const {
  auto pixels = StraightRGBA(index);
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const std::uint8_t alpha = pixels[i + 3];
    for (std::size_t c = 0; c < 3; ++c) pixels[i + c] = Premultiply(pixels[i + c], alpha);
  }
  return pixels;
}

}  // namespace gw::mac

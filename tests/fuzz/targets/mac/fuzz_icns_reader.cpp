// The icns reader: the container, every element's raw form, the nested
// variant family and the image source over the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/icon_image_source.hpp"

namespace {

void Walk(const gw::platform::mac::IconFamily& family) {
    std::vector<std::uint8_t> raw;
    for (const auto& element : family.Elements()) family.GetData(element.type, raw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto family = gw::platform::mac::IconFamily::Parse(bytes);
    if (!family) return 0;
    Walk(*family);
    if (auto variant = family->Variant(gw::platform::mac::kOpenDropVariant)) Walk(*variant);
    gw::platform::mac::IconImageSource source(*family);
    for (std::size_t i = 0; i < source.Count(); ++i) source.DrawPremultipliedRGBA(i);
    // The viewer lists every image the file holds, whatever the readers merge.
    gw::platform::mac::IconImageSource everyImage(*family, gw::platform::mac::IconImageListing::kEveryImage);
    for (std::size_t i = 0; i < everyImage.Count(); ++i) everyImage.DrawPremultipliedRGBA(i);
    // What we read must write back into a family that reads the same.
    auto again = gw::platform::mac::IconFamily::Parse(family->Bytes());
    if (!family->Empty() && (!again || again->Elements().size() != family->Elements().size())) __builtin_trap();
    return 0;
}

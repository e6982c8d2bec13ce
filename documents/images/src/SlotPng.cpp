#include "glyphwright/documents/images/SlotPng.hpp"

#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "glyphwright/documents/SaveContext.hpp"
#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::documents {

namespace codecs = platform::codecs;

namespace {

struct KeptPng {
    std::vector<uint8_t> bytes;
    gw::documents::SlotState source;  // the slot the pixels came from, as it was then
};

std::shared_ptr<const std::vector<uint8_t>> BytesOf(std::shared_ptr<const KeptPng> kept) {
    if (!kept) return nullptr;
    const std::vector<uint8_t>* bytes = &kept->bytes;
    return {std::move(kept), bytes};
}

// The stream made from a slot still as it was serves pixels equal to that slot's.
bool MadeFromThesePixels(const KeptPng& kept, std::span<const uint8_t> rgba) {
    return gw::documents::CurrentSlotState(kept.source.group, kIMDepth32Bit) == kept.source &&
           std::memcmp(kept.source.pixels, rgba.data(), rgba.size()) == 0;
}

}  // namespace

std::shared_ptr<const std::vector<uint8_t>> ThirtyTwoBitSlotPng(const IMResourceGroup* group,
                                                                codecs::PngColour colour) {
    const int32_t width = IMResourceGroupWidth(group);
    const int32_t height = IMResourceGroupHeight(group);
    const uint8_t* pixels = IMResourcePixels(group, kIMDepth32Bit);
    if (!IMResourceIsValid(group, kIMDepth32Bit) || pixels == nullptr || width < 1 || height < 1 ||
        IMResourceGroupPixelsRowBytes(group) != width * 4) {
        return nullptr;
    }
    const std::span<const uint8_t> rgba(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Kept by the colour type the stream gets, so that a translucent image serves both kinds of caller.
    const bool alpha = codecs::PngStoresAlpha(rgba, colour);
    const auto encode = [&]() -> std::shared_ptr<const KeptPng> {
        std::optional<std::vector<uint8_t>> png =
            codecs::EncodeRgbaAsPng(rgba, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                    alpha ? codecs::PngColour::kAlwaysRgba : codecs::PngColour::kRgbWhenOpaque);
        if (!png) return nullptr;
        return std::make_shared<const KeptPng>(
            KeptPng{std::move(*png), gw::documents::CurrentSlotState(group, kIMDepth32Bit)});
    };
    gw::documents::SaveContext* save = gw::documents::SaveContext::Current();
    if (save == nullptr) return BytesOf(encode());

    const gw::documents::SaveKey own{"32-bit png", {alpha}, {gw::documents::CurrentSlotState(group, kIMDepth32Bit)}};
    const gw::documents::SaveKey samePixels{"32-bit png by pixels", {alpha, width, height}, {}};
    return BytesOf(save->keep<KeptPng>(own, [&]() -> std::shared_ptr<const KeptPng> {
        // The first stream of this size made in the save, when it is of the same pixels.
        const auto first = save->keep<KeptPng>(samePixels, [] { return nullptr; });
        if (first && MadeFromThesePixels(*first, rgba)) return first;
        std::shared_ptr<const KeptPng> made = encode();
        if (made && !first) save->keep<KeptPng>(samePixels, [&] { return made; });
        return made;
    }));
}

}  // namespace gw::documents

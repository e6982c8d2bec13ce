// Feeds arbitrary bytes to the viewer's platform decoders (FreeImage) and to
// the icon decoder backed by them, the path that hostile image files take.
#include <cstddef>
#include <cstdint>

#include "glyphwright/viewer/freeimage_decoders.hpp"
#include "glyphwright/viewer/xpicon_image_rep.hpp"

namespace {

void check(const gw::viewer::BitmapRep& rep) {
    if (rep.rgba.size() != rep.bytesPerRow() * static_cast<std::size_t>(rep.pixelsHigh)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const gw::viewer::FreeImageDecoders decoders;
    const std::span<const std::uint8_t> bytes(data, size);
    // A small budget keeps each run fast; the checks are the same at any
    // budget. Every decoder gets one, as every decoder of an opened file does.
    constexpr std::uint64_t kBudget = 16ull << 20;
    gw::viewer::DecodeBudget forAll(kBudget);
    for (const auto& rep : decoders.decodeAll(bytes, forAll)) check(rep);
    gw::viewer::DecodeBudget forFirst(kBudget);
    if (const auto first = decoders.decodeFirst(bytes, forFirst)) check(*first);
    const gw::viewer::XPIconImageRep icons(decoders, kBudget);
    if (const auto reps = icons.imageRepsWithData(bytes)) {
        for (const auto& rep : *reps) check(rep);
    }
    return 0;
}

// Feeds arbitrary bytes to the Windows icon decoder of the viewer.
#include <cstddef>
#include <cstdint>

#include "glyphwright/viewer/xpicon_image_rep.hpp"

namespace {

using gw::viewer::BitmapRep;

// The platform decoders are not under test: a PNG-looking entry becomes a
// small bitmap, the fall-back yields nothing.
class StubDecoders : public gw::viewer::BitmapDecoders {
public:
    std::optional<BitmapRep> decodeFirst(std::span<const std::uint8_t> data,
                                         gw::viewer::DecodeBudget& budget) const override {
        if (data.size() < 8 || !budget.chargePixels(data[4] % 16 + 1, data[5] % 16 + 1)) return std::nullopt;
        return BitmapRep::make(data[4] % 16 + 1, data[5] % 16 + 1);
    }
    std::vector<BitmapRep> decodeAll(std::span<const std::uint8_t>, gw::viewer::DecodeBudget&) const override {
        return {};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const StubDecoders decoders;
    // A small budget keeps each run fast; the checks are the same at any budget.
    const gw::viewer::XPIconImageRep decoder(decoders, 64ull << 20);
    const auto reps = decoder.imageRepsWithData({data, size});
    volatile std::uint32_t sink = 0;
    if (reps) {
        for (const BitmapRep& rep : *reps) {
            if (rep.rgba.size() != rep.bytesPerRow() * static_cast<std::size_t>(rep.pixelsHigh)) __builtin_trap();
            if (!rep.rgba.empty()) sink = sink + rep.rgba.back();
        }
    }
    return 0;
}

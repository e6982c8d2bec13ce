#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "glyphwright/viewer/bitmap_decoders.hpp"
#include "glyphwright/viewer/bitmap_rep.hpp"
#include "glyphwright/viewer/image_rep_class.hpp"

namespace gw::viewer {

// Total bytes (decoded pixels plus entry data handed to a decoder) one icon
// file may cost; entries beyond it are skipped.
inline constexpr std::uint64_t kMaxIconFileDecodeBytes = 512ull << 20;

// The viewer's decoder of Windows icon files: one bitmap per decodable entry,
// DIB entries tagged with their stored depth under kXPIconImageDepth.
class XPIconImageRep final : public ImageRepClass {
public:
    explicit XPIconImageRep(const BitmapDecoders& platformDecoders,
                            std::uint64_t decodeBudgetBytes = kMaxIconFileDecodeBytes)
        : platform_(platformDecoders), budgetBytes_(decodeBudgetBytes) {}

    std::string_view className() const override { return "XPIconImageRep"; }
    std::vector<std::string> imageUnfilteredFileTypes() const override { return {"ico", "ICO"}; }
    std::vector<std::string> imageUnfilteredPasteboardTypes() const { return imageUnfilteredFileTypes(); }
    static bool canInitWithPasteboard() { return false; }

    std::optional<std::vector<BitmapRep>> imageRepsWithData(std::span<const std::uint8_t> data) const override;
    // The first representation of imageRepsWithData, or nothing.
    std::optional<BitmapRep> initWithData(std::span<const std::uint8_t> data) const;

private:
    const BitmapDecoders& platform_;
    std::uint64_t budgetBytes_;
};

}  // namespace gw::viewer

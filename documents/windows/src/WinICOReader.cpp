#include <vector>

#include "glyphwright/documents/common/MergeRule.hpp"
#include "glyphwright/documents/common/ReaderAlerts.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/documents/windows/IcoEntries.hpp"
#include "glyphwright/platform/file_contents.hpp"

namespace gw::documents {

namespace {

// Offsets and sizes are 32-bit: nothing past 8 GiB can be reached, and a file
// this large is no icon file worth reading whole.
constexpr std::uintmax_t kLargestFileRead = std::uintmax_t{512} << 20;

// The whole file; empty when missing, unreadable or larger than the cap.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    return platform::readFileBytes(path, kLargestFileRead).value_or(std::vector<std::uint8_t>{});
}

}  // namespace

std::int32_t ReadWinICO(const std::string& path, BQResourceContentArray& contents, bool* changed) {
    bool ignoredChange = false;
    if (changed == nullptr) changed = &ignoredChange;
    *changed = false;
    const std::int32_t unknownType = DocumentSettingInteger("FilesUnknownType");
    const std::vector<std::uint8_t> file = ReadWholeFile(path);

    IcoReadHandlers handlers;
    handlers.invalidPngDepth = [](std::int32_t width, std::int32_t height, std::int32_t bits) {
        ShowDocumentAlert("InvalidDepthPNG", "OK", "", {width, height, bits});
    };
    handlers.invalidDepth = [](std::int32_t bits, std::int32_t width, std::int32_t height) {
        ShowDocumentAlert("OpenInvalidDepth", "OK", "", {bits, width, height});
    };
    handlers.merge = [&contents, changed, unknownType](const IcoImage& image) -> IMResourceGroup* {
        const BQMergeImage merge{image.width, image.height, kIMStateNormal, image.depth, image.bitCount};
        const std::shared_ptr<BQDepthContent> slot = BQMergeImageIntoDocument(contents, changed, merge, unknownType);
        if (!slot || slot->parent() == nullptr || slot->resourceDepth() != image.depth) return nullptr;
        return slot->parent()->groupId();
    };
    return ReadIconEntries(file, handlers);
}

}  // namespace gw::documents

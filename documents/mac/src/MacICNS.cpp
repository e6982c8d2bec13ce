/*
 * Writes and reads icns files for a document's resource contents. WriteMacICNS builds one family
 * from every content through BuildIconFamily and replaces the file with that family's bytes.
 * WriteMacICNSMultiple instead builds one family per square content of an icns size and writes
 * each one to a path filled from the template. ReadMacICNS requires the path to convert to an
 * FSSpec before it parses the file, then merges the family into the contents through
 * ExtractIconFamily.
 */
#include "glyphwright/documents/mac/MacICNS.hpp"

#include <algorithm>
#include <array>

#include "glyphwright/documents/common/PathTemplate.hpp"
#include "glyphwright/documents/mac/ConvertPathToFSSpec.hpp"
#include "glyphwright/documents/mac/IconFamilyFile.hpp"
#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/platform/mac/file_replace.hpp"

namespace gw::documents {

namespace {

bool HasIcnsFileSize(std::int32_t width, std::int32_t height) {
    // Only square contents whose side is listed here get a file of their own, so a 64 by 64 or a
    // 32 by 16 content is skipped.
    constexpr std::array<std::int32_t, 6> kSizes = {16, 32, 48, 128, 256, 512};
    return width == height && std::find(kSizes.begin(), kSizes.end(), width) != kSizes.end();
}

std::int32_t WriteFamily(const std::string& path, const gw::platform::mac::IconFamily& family) {
    const auto bytes = family.Bytes();
    return gw::platform::mac::ReplaceFileContents(path, bytes);
}

}  // namespace

std::int32_t WriteMacICNS(const std::string& path, const BQResourceContentArray& contents) {
    gw::platform::mac::IconFamily family;
    if (const std::int32_t error = BuildIconFamily(contents, family)) return error;
    return WriteFamily(path, family);
}

std::int32_t WriteMacICNSMultiple(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    for (const auto& content : contents) {
        if (!content) continue;
        const std::int32_t width = content->resourceWidth();
        const std::int32_t height = content->resourceHeight();
        if (!HasIcnsFileSize(width, height)) continue;
        gw::platform::mac::IconFamily family;
        if (const std::int32_t error = BuildMacResourceGroup(family, *content, true)) return error;
        // A content with no writable slot, or none that MacResourceType accepts, gives an empty
        // family, and no file is written for it.
        if (family.Empty()) continue;
        const std::array<gw::documents::PathTemplateArgument, 3> arguments = {
            std::string(content->resourceState() == kIMStateOpenDrop ? "odrp_" : ""), width, height};
        const auto path = gw::documents::FillPathTemplate(pathTemplate, arguments);
        if (!path) return kMacErrURL;
        // The first failed write stops the loop, and files written for earlier contents stay on
        // disk.
        if (const std::int32_t error = WriteFamily(*path, family)) return error;
    }
    return 0;
}

std::int32_t ReadMacICNS(const std::string& path, BQResourceContentArray& contents, bool* changed) {
    *changed = false;
    gw::platform::mac::FSSpec fileSpec;
    if (const std::int32_t error = ConvertPathToFSSpec(path, false, nullptr, &fileSpec)) return error;
    const auto family = ReadIconFile(path);
    if (!family) return kMacErrNoFamily;
    return ExtractIconFamily(contents, changed, *family);
}

}  // namespace gw::documents

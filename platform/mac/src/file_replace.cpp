/*
 * Adapts the shared file replacement routine for Mac callers by returning its errno result as an
 * OSErr. The two-argument form passes LinkAtPath::kReplaceLinkedFile.
 */
#include "glyphwright/platform/mac/file_replace.hpp"

namespace gw::platform::mac {

OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return ReplaceFileContents(path, bytes, LinkAtPath::kReplaceLinkedFile);
}

OSErr ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, LinkAtPath link) {
    return OSErrFromErrno(gw::platform::replaceFileContents(path, bytes, link).value());
}

}  // namespace gw::platform::mac

#pragma once
// Mac resource files and custom folder icons: the icon family as the custom
// icon resource ('icns' -16455) of a file's resource fork, with the Finder's
// custom-icon flag.
#include <cstdint>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/mac/file_manager.hpp"
#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/resource_file.hpp"

namespace gw::documents {

inline constexpr std::uint32_t resourceFileType = gw::platform::mac::FourCC("RSRC");
inline constexpr std::uint32_t resourceFileCreator = gw::platform::mac::FourCC("Glwr");
inline constexpr std::uint32_t folderFileType = gw::platform::mac::FourCC("icon");
inline constexpr std::uint32_t folderFileCreator = gw::platform::mac::FourCC("MACS");
inline constexpr std::int16_t kCustomIconResource = -16455;
// The name of the 'icns' resource we write.
inline constexpr const char* kCustomIconResourceName = "Created with Glyphwright from glyphwright.org";
// The invisible file inside a folder that holds its custom icon.
inline constexpr const char* kFolderIconFileName = "Icon\r";

std::int32_t WriteMacResource(const std::string& path, const BQResourceContentArray& contents);
std::int32_t WriteMacFolder(const std::string& folder, const BQResourceContentArray& contents);
std::int32_t ReadMacResource(const std::string& path, BQResourceContentArray& contents, bool* changed);
std::int32_t ReadMacFolder(const std::string& folder, BQResourceContentArray& contents, bool* changed);

// Writes 'icns' -16455 (and with `older` or `appearance` the classic icons)
// into the file's resource fork, then sets its custom-icon flag.
// 0, kMacErrCreateRes, kMacErrOpenRes, kMacErrCopyFamily, kMacErrAddRes,
// kMacErrCloseRes, kMacErrGetInfo or kMacErrSetInfo.
std::int32_t WriteResourceFile(const gw::platform::mac::FSSpec& fileSpec, const gw::platform::mac::IconFamily& family,
                               std::uint32_t fileType, std::uint32_t creator, bool appearance, bool older);
// One classic icon as a resource of the open file: replaced in place or
// added with no name; 0 and nothing written when there is no data.
std::int32_t WriteIcon(gw::platform::mac::ResourceFile& file, std::uint32_t type, const std::vector<std::uint8_t>* icon,
                       std::int16_t id);
// Sets or clears Finder flag bits of a file or folder by folder id and name;
// an empty name names the folder itself.
std::int32_t ChangeFDFlags(std::int16_t volume, std::int32_t directory, const std::string& name, bool set,
                           std::uint16_t flagBits);
std::int32_t FSpSetIsInvisible(const gw::platform::mac::FSSpec& fileSpec);
std::int32_t FSpSetHasCustomIcon(const gw::platform::mac::FSSpec& fileSpec);

}  // namespace gw::documents

/*
 * Writes an icon family into a file's resource fork and edits Finder flags. WriteResourceFile
 * creates the resource file when it is missing and replaces the custom icon family resource with
 * the family's bytes. It can also add older or appearance icon resources taken from an icon suite.
 * After closing the file it marks the file as having a custom icon and clears kHasBeenInited.
 * ChangeFDFlags reads a catalog entry's Finder flags, sets or clears the given bits and writes
 * them back; FSpSetIsInvisible and FSpSetHasCustomIcon apply it through an FSSpec.
 */
#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/platform/mac/icon_suite.hpp"

using namespace gw::platform::mac;

namespace gw::documents {

// A null icon means the suite has no data for that type, so nothing is written and 0 is returned.
// Existing data of the same type and id is changed in place; otherwise a new unnamed resource is
// added.
std::int32_t WriteIcon(ResourceFile& file, std::uint32_t type, const std::vector<std::uint8_t>* icon, std::int16_t id) {
    if (!icon) return 0;
    if (file.Get1Resource(type, id)) return file.ChangeResourceData(type, id, *icon);
    return file.AddResource(type, id, std::nullopt, *icon);
}

std::int32_t WriteResourceFile(const FSSpec& fileSpec, const IconFamily& family, std::uint32_t fileType,
                               std::uint32_t creator, bool appearance, bool older) {
    const OSErr created = FSpCreateResFile(fileSpec, creator, fileType, 0);
    // dupFNErr means the file already exists, and its fork is reused.
    if (created != noErr && created != dupFNErr) return kMacErrCreateRes;
    OSErr openError = noErr;
    auto file = ResourceFile::Open(fileSpec, fsRdWrPerm, &openError);
    if (!file) return kMacErrOpenRes;
    const auto copy = family.Bytes();
    // An empty byte copy ends the write before anything in the fork changes.
    if (copy.empty()) {
        file->Close();
        return kMacErrCopyFamily;
    }
    // The old family is removed first so that the fork holds a single custom icon family.
    file->RemoveResource(kIconFamilyType, kCustomIconResource);
    if (file->AddResource(kIconFamilyType, kCustomIconResource, std::string(kCustomIconResourceName), copy) != noErr) {
        // Keep the old icon: nothing of this write reaches the file.
        file->DiscardChanges();
        file->Close();
        return kMacErrAddRes;
    }
    if (older || appearance) {
        // When both settings are on, the appearance selector is used.
        const IconSelectorValue selector = appearance ? kSelectorAppearanceIcons : kSelectorAllOldIcons;
        if (const auto suite = IconFamilyToIconSuite(family, selector)) {
            // Each icon's error from WriteIcon goes back to ForEachIconDo. WriteResourceFile
            // returns no error from this walk.
            ForEachIconDo(*suite, selector, [&](OSType type, const std::vector<std::uint8_t>* data) {
                return static_cast<OSErr>(WriteIcon(*file, type, data, kCustomIconResource));
            });
        }
    }
    if (file->Close() != noErr) return kMacErrCloseRes;
    FInfo info;
    if (FSpGetFInfo(fileSpec, &info) != noErr) return kMacErrGetInfo;
    // Sets kHasCustomIcon and clears kHasBeenInited in one write, keeping every other flag bit.
    info.fdFlags = static_cast<std::uint16_t>((info.fdFlags | kHasCustomIcon) & ~kHasBeenInited);
    if (FSpSetFInfo(fileSpec, info) != noErr) return kMacErrSetInfo;
    return 0;
}

std::int32_t ChangeFDFlags(std::int16_t volume, std::int32_t directory, const std::string& name, bool set,
                           std::uint16_t flagBits) {
    CatInfo info;
    if (const OSErr error = PBGetCatInfoSync(volume, directory, name, &info)) return error;
    std::uint16_t flags = info.finderInfo.flags();
    // set adds the given bits and !set removes them. For example, flags 0x0001 with kIsInvisible
    // set keep 0x0001 and gain that bit.
    flags = set ? static_cast<std::uint16_t>(flags | flagBits) : static_cast<std::uint16_t>(flags & ~flagBits);
    info.finderInfo.setFlags(flags);
    // A folder asked for by its own id is written back through its parent.
    const std::int32_t writeDirectory = name.empty() ? info.dirID : directory;
    const std::string writeName = name.empty() ? info.name : name;
    return PBSetCatInfoSync(volume, writeDirectory, writeName, info);
}

std::int32_t FSpSetIsInvisible(const FSSpec& fileSpec) {
    return ChangeFDFlags(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, true, kIsInvisible);
}

std::int32_t FSpSetHasCustomIcon(const FSSpec& fileSpec) {
    return ChangeFDFlags(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, true, kHasCustomIcon);
}

}  // namespace gw::documents

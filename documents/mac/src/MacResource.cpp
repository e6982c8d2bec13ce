#include "glyphwright/documents/mac/MacResource.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "glyphwright/documents/common/ReaderAlerts.hpp"
#include "glyphwright/documents/mac/ConvertPathToFSSpec.hpp"
#include "glyphwright/documents/mac/MacErrors.hpp"
#include "glyphwright/documents/mac/MacIconFamily.hpp"
#include "glyphwright/platform/mac/icon_provider.hpp"
#include "glyphwright/platform/mac/sidecar_lock.hpp"

using namespace gw::platform::mac;
namespace fs = std::filesystem;

namespace gw::documents {

namespace {

struct ResourceSettings {
    bool appearance;
    bool older;
};

ResourceSettings ReadResourceSettings() {
    return {gw::documents::DocumentSettingBool("MacIncludeAppearanceManager"),
            gw::documents::DocumentSettingBool("MacIncludeOlderResources")};
}

// The custom icon resource of the file merged into the document; none when
// the file's resource fork does not open.
std::optional<std::int32_t> MergeCustomIconResource(const FSSpec& fileSpec, BQResourceContentArray& contents,
                                                    bool* changed) {
    OSErr error = noErr;
    auto file = ResourceFile::Open(fileSpec, fsRdPerm, &error);
    if (!file) return std::nullopt;
    const Resource* resource = file->Get1Resource(kIconFamilyType, kCustomIconResource);
    std::int32_t result = kMacErrNoFamily;
    if (resource) {
        if (auto family = IconFamily::Parse(resource->data)) result = ExtractIconFamily(contents, changed, *family);
    }
    file->Close();
    return result;
}

// The icon a file manager shows for the path, merged into the document.
std::int32_t MergeFinderIcon(const fs::path& path, BQResourceContentArray& contents, bool* changed) {
    const auto images = CurrentIconProvider().IconForPath(path.string());
    if (images.empty()) return kMacErrIconRef;
    return ExtractIconFamily(contents, changed, IconFamilyFromImages(images));
}

bool ExistsAt(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// The file a writer is about to write, with its sidecar: whichever of the two
// did not exist before goes again unless kept, so a failed write leaves
// nothing new behind (the writers replace existing files whole or not at all).
class NewFileGuard {
public:
    explicit NewFileGuard(fs::path file)
        : file_(std::move(file)),
          sidecar_(SidecarPath(file_)),
          fileIsNew_(!ExistsAt(file_)),
          sidecarIsNew_(!ExistsAt(sidecar_)) {}
    ~NewFileGuard() {
        if (kept_) return;
        std::error_code error;
        if (sidecarIsNew_) fs::remove(sidecar_, error);
        if (fileIsNew_) fs::remove(file_, error);
    }
    NewFileGuard(const NewFileGuard&) = delete;
    NewFileGuard& operator=(const NewFileGuard&) = delete;
    void Keep() { kept_ = true; }

private:
    fs::path file_;
    fs::path sidecar_;
    bool fileIsNew_;
    bool sidecarIsNew_;
    bool kept_ = false;
};

// A folder the folder-icon writer made itself; unless kept, it is removed
// again (after its icon file), so a failed write leaves nothing.
class CreatedFolder {
public:
    explicit CreatedFolder(fs::path folder) : folder_(std::move(folder)) {}
    ~CreatedFolder() {
        if (folder_.empty()) return;
        std::error_code error;
        fs::remove(folder_, error);  // only when nothing else came into it meanwhile
    }
    CreatedFolder(const CreatedFolder&) = delete;
    CreatedFolder& operator=(const CreatedFolder&) = delete;
    void Keep() { folder_.clear(); }

private:
    fs::path folder_;
};

}  // namespace

std::int32_t WriteMacResource(const std::string& path, const BQResourceContentArray& contents) {
    const ResourceSettings settings = ReadResourceSettings();
    IconFamily family;
    if (const std::int32_t error = BuildIconFamily(contents, family)) return error;
    // Other savers of the file wait, so that what the guard finds new is ours alone.
    const SidecarLock lock(path);
    NewFileGuard newFile(path);
    FSSpec fileSpec;
    const BQFileAttributes attributes{resourceFileType, resourceFileCreator};
    if (const std::int32_t error = ConvertPathToFSSpec(path, true, &attributes, &fileSpec)) return error;
    const std::int32_t result =
        WriteResourceFile(fileSpec, family, resourceFileType, resourceFileCreator, settings.appearance, settings.older);
    if (result == 0) newFile.Keep();
    return result;
}

std::int32_t WriteMacFolder(const std::string& folder, const BQResourceContentArray& contents) {
    const ResourceSettings settings = ReadResourceSettings();
    IconFamily family;
    if (const std::int32_t error = BuildIconFamily(contents, family)) return error;
    // The folder and its sidecar, then the icon file and its sidecar inside it,
    // for one saver at a time (always in this order: parent before child).
    const SidecarLock folderLock(folder);
    std::error_code error;
    const auto status = fs::symlink_status(folder, error);
    std::optional<CreatedFolder> created;
    if (status.type() != fs::file_type::not_found && !error) {
        if (!fs::is_directory(folder, error)) return kMacErrNotFolder;
    } else if (folder.empty() || !fs::create_directory(folder, error)) {
        return kMacErrNoFile;
    } else {
        created.emplace(folder);
    }
    FSSpec iconSpec;
    const BQFileAttributes attributes{folderFileType, folderFileCreator};
    const std::string iconPath = folder + "/" + kFolderIconFileName;
    const SidecarLock iconLock(iconPath);
    NewFileGuard newIcon(iconPath);  // goes before the folder made for it
    if (const std::int32_t result = ConvertPathToFSSpec(iconPath, true, &attributes, &iconSpec)) return result;
    if (const std::int32_t result = WriteResourceFile(iconSpec, family, folderFileType, folderFileCreator,
                                                      settings.appearance, settings.older)) {
        return result;
    }
    // A folder whose icon file is not hidden, or that is not marked as having
    // a custom icon, shows no icon: the write has failed.
    if (const std::int32_t result = FSpSetIsInvisible(iconSpec)) return result;
    FSSpec folderSpec;
    if (const std::int32_t result = ConvertPathToFSSpec(folder, false, nullptr, &folderSpec)) return result;
    if (const std::int32_t result =
            ChangeFDFlags(folderSpec.vRefNum, folderSpec.parID, folderSpec.name, true, kHasCustomIcon)) {
        return result;
    }
    newIcon.Keep();
    if (created) created->Keep();
    return 0;
}

std::int32_t ReadMacResource(const std::string& path, BQResourceContentArray& contents, bool* changed) {
    *changed = false;
    FSSpec fileSpec;
    if (const std::int32_t error = ConvertPathToFSSpec(path, false, nullptr, &fileSpec)) return error;
    if (MergeCustomIconResource(fileSpec, contents, changed) == 0) return 0;
    return MergeFinderIcon(path, contents, changed);
}

std::int32_t ReadMacFolder(const std::string& folder, BQResourceContentArray& contents, bool* changed) {
    *changed = false;
    const std::string iconPath = folder + "/" + kFolderIconFileName;
    FSSpec iconSpec;
    if (MakeFSSpec(iconPath, &iconSpec) == noErr && MergeCustomIconResource(iconSpec, contents, changed) == 0) {
        return 0;
    }
    FSSpec folderSpec;
    if (const std::int32_t error = ConvertPathToFSSpec(folder, false, nullptr, &folderSpec)) return error;
    return MergeFinderIcon(folder, contents, changed);
}

}  // namespace gw::documents

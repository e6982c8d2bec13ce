/*
 * Resolves a path to an FSSpec and can first create the file. ExistsAt tests the path,
 * CreateEmptyFile makes an empty file and writes any requested type and creator, and only then
 * does MakeFSSpec build the reference.
 */
#include "glyphwright/documents/mac/ConvertPathToFSSpec.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "glyphwright/documents/mac/MacErrors.hpp"

namespace gw::documents {

namespace {

bool ExistsAt(const std::string& path) {
    std::error_code error;
    // symlink_status counts a dangling link as present, and a failed lookup counts as absent.
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

// An empty file, with the type and creator in its Finder information.
bool CreateEmptyFile(const std::string& path, const BQFileAttributes* attributes) {
    // O_EXCL makes the open fail, rather than reuse the file, if something appeared after the
    // existence check.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    ::close(descriptor);
    // When neither code is given the Finder information is left alone; if only one is given, the
    // other is written as 0.
    if (attributes && (attributes->hfsTypeCode || attributes->hfsCreatorCode)) {
        gw::platform::mac::FinderInfo info;
        info.setFileType(attributes->hfsTypeCode.value_or(0));
        info.setFileCreator(attributes->hfsCreatorCode.value_or(0));
        if (gw::platform::mac::SetFinderInfo(path, info) != gw::platform::mac::noErr) {
            ::unlink(path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

std::int32_t ConvertPathToFSSpec(const std::string& path, bool create, const BQFileAttributes* attributes,
                                 gw::platform::mac::FSSpec* fileSpec) {
    if (path.empty()) return kMacErrURL;
    if (!ExistsAt(path)) {
        if (!create) return kMacErrNoFile;
        if (!CreateEmptyFile(path, attributes)) return kMacErrCreateFile;
    }
    gw::platform::mac::FSSpec result;
    // The caller's FSSpec is written only on success.
    if (gw::platform::mac::MakeFSSpec(path, &result) != gw::platform::mac::noErr) return kMacErrFSRef;
    *fileSpec = result;
    return 0;
}

}  // namespace gw::documents

#pragma once
// Error codes of the Mac icon files (-1000 to -1020). Platform file-service
// codes (OSErr) and engine codes also come back unchanged.
#include <cstdint>

namespace gw::documents {

enum MacErrorCode : std::int32_t {
    kMacErrFSRef = -1000,        // a path could not be turned into a file reference
    kMacErrURL = -1002,          // a path could not be turned into a URL
    kMacErrCreateFile = -1003,   // a missing file could not be created
    kMacErrNoFile = -1004,       // the file is missing, or a missing folder could not be created
    kMacErrNoFamily = -1005,     // no icon family in the file or resource fork
    kMacErrEmptyFamily = -1006,  // no icon element was built, or none was loaded
    kMacErrNotFolder = -1007,    // the folder path names an existing file
    kMacErrSetInfo = -1010,      // the Finder information could not be written
    kMacErrGetInfo = -1011,      // the Finder information could not be read
    kMacErrCloseRes = -1012,     // closing the resource fork reported an error
    kMacErrAddRes = -1013,       // the icns resource could not be added
    kMacErrCopyFamily = -1014,   // the icon family could not be copied for the resource fork
    kMacErrOpenRes = -1015,      // the resource fork could not be opened for writing
    kMacErrCreateRes = -1016,    // the resource fork could not be created (other than: it exists)
    kMacErrIconRef = -1020,      // the Finder icon of the file or folder could not be obtained
};

}  // namespace gw::documents

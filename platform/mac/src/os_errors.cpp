/*
 * Maps a POSIX errno value to the nearest classic Mac OSErr so POSIX-based file code can report
 * Mac-style errors; any errno not listed here becomes ioErr.
 */
#include "glyphwright/platform/mac/os_errors.hpp"

#include <cerrno>

namespace gw::platform::mac {

OSErr OSErrFromErrno(int error) {
    switch (error) {
        case 0:
            return noErr;
        case ENOENT:
            return fnfErr;
        case ENOTDIR:
            return dirNFErr;
        case EEXIST:
            return dupFNErr;
        case EACCES:
        // Both kinds of permission failure report the same access-denied error.
        case EPERM:
            return afpAccessDenied;
        case EROFS:
            return wPrErr;
        case ENOSPC:
        case EDQUOT:
            return dskFulErr;
        case ENAMETOOLONG:
            return bdNamErr;
        case ENOMEM:
            return memFullErr;
        case EINVAL:
            return paramErr;
        default:
            return ioErr;
    }
}

}  // namespace gw::platform::mac

#pragma once
// Error codes of the Mac file, resource and icon services that our stand-ins report.
#include <cstdint>

namespace gw::platform::mac {

using OSErr = std::int16_t;

inline constexpr OSErr noErr = 0;
inline constexpr OSErr dskFulErr = -34;
inline constexpr OSErr ioErr = -36;
inline constexpr OSErr bdNamErr = -37;
inline constexpr OSErr eofErr = -39;
inline constexpr OSErr fnfErr = -43;
inline constexpr OSErr wPrErr = -44;
inline constexpr OSErr dupFNErr = -48;
inline constexpr OSErr paramErr = -50;
inline constexpr OSErr permErr = -54;
inline constexpr OSErr dirNFErr = -120;
inline constexpr OSErr memFullErr = -108;
inline constexpr OSErr resNotFound = -192;
inline constexpr OSErr resFNotFound = -193;
inline constexpr OSErr addResFailed = -194;
inline constexpr OSErr rmvResFailed = -196;
inline constexpr OSErr mapReadErr = -199;
inline constexpr OSErr notAFileErr = -1302;
inline constexpr OSErr invalidIconRefErr = -2580;
inline constexpr OSErr noSuchIconErr = -2582;
inline constexpr OSErr gestaltUndefSelectorErr = -5551;
inline constexpr OSErr afpAccessDenied = -5000;

// The OSErr that best names a failed system call's errno.
OSErr OSErrFromErrno(int error);

}  // namespace gw::platform::mac

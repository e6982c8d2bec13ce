// How large a layer gwhost takes in: what the whole run holds of it, not one
// copy, must stay within the budget, and a file's header alone says so.
#pragma once

#include <cstdint>
#include <string>

namespace gw::host {

// Memory a run may hold for its layer, whatever few bytes its file has.
inline constexpr int64_t kLayerBudgetBytes = int64_t{1} << 30;

// RGBA copies of the layer held at once while the filter runs, rounded up
// (bench_gwhost_memory measures the run):
//   host     the layer as loaded, which the plug-in reads, and the layer
//            the plug-in writes into; a selection adds a quarter       2.25
//   plug-in  none: it hands the host's buffers to the editor           0
//   editor   while its window is open, its premultiplied image and the
//            capture area's copy; when the host fetches the result,
//            that copy and the composed image; and the capture area's
//            reductions when zoomed out, a third                        2.33
// Loading an 8-bit file holds two at most (a wider decoded bitmap is
// counted as it is), writing the output four and a third.
inline constexpr int64_t kLayerCopies = 5;

// Bytes held at once for a width by height layer whose decoded bitmap
// takes decodedBytes: the copies while the filter runs, or, while the file
// loads, the decoded bitmap (or an RGBA copy, if larger) beside an RGBA copy.
int64_t LayerRunBytes(int64_t width, int64_t height, int64_t decodedBytes);

// Why such a layer is refused, as the end of a sentence that names the
// image ("a layer of 16384 by 16384 pixels needs ..."); empty when it is
// accepted. WHAT names the bitmap; sides run up to 32768 pixels.
std::string LayerSizeProblem(const std::string& what, int64_t width, int64_t height, int64_t decodedBytes);

}  // namespace gw::host

#pragma once
// The codec library reads and writes TIFF through libtiff, which reports each
// tag it does not know on standard error: dozens of "Internal error, unknown
// tag" lines per page that mean nothing to the user and bury our own console
// lines. Failures still reach us as return values.

#include <tiffio.h>

namespace gw::platform::codecs {

// Silences libtiff's process-wide error and warning handlers for one scope
// and puts the previous ones back, so a host that installed its own keeps them.
class QuietLibtiff {
public:
    QuietLibtiff() : previousError_(TIFFSetErrorHandler(nullptr)), previousWarning_(TIFFSetWarningHandler(nullptr)) {}
    ~QuietLibtiff() {
        TIFFSetWarningHandler(previousWarning_);
        TIFFSetErrorHandler(previousError_);
    }
    QuietLibtiff(const QuietLibtiff&) = delete;
    QuietLibtiff& operator=(const QuietLibtiff&) = delete;

private:
    TIFFErrorHandler previousError_;
    TIFFErrorHandler previousWarning_;
};

}  // namespace gw::platform::codecs

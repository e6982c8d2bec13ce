#pragma once
// libtiff reports its errors on standard error, where they mean nothing to
// the user and bury our own console lines. Failures still reach us as
// return values.

#include <tiffio.h>

namespace gw::images {

// Silences libtiff's process-wide error handler for one scope and puts the
// previous handler back, so a host that installed its own keeps it.
class QuietLibtiffErrors {
 public:
  QuietLibtiffErrors() : previous_(TIFFSetErrorHandler(nullptr)) {}
  ~QuietLibtiffErrors() { TIFFSetErrorHandler(previous_); }
  QuietLibtiffErrors(const QuietLibtiffErrors&) = delete;
  QuietLibtiffErrors& operator=(const QuietLibtiffErrors&) = delete;

 private:
  TIFFErrorHandler previous_;
};

}  // namespace gw::images

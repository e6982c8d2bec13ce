// Records, enumerations and error codes of the icon resource engine.
#pragma once

#include <cstdint>

// Slot index of a resource group.
enum IMResourceDepth : int32_t {
    kIMDepth1Bit = 0,
    kIMDepth4Bit = 1,
    kIMDepth8Bit = 2,
    kIMDepth32Bit = 3,
};

constexpr int32_t kIMNumDepths = 4;

// Which colour table a slot of depth 0 to 2 gets.
enum IMColorType : int32_t {
    kIMColorTypeNone = -1,
    kIMColorTypeMac = 0,
    kIMColorTypeWindows = 1,
    kIMColorTypeAdaptive = 2,
};

// Group state; a removed record holds -1.
enum IMResourceState : int32_t {
    kIMStateNormal = 0,
    kIMStateOpenDrop = 1,
};

// Byte orders of 32-bit pixels outside the engine (width*4 bytes per row).
enum IMPixelLayout : int32_t {
    kIMPixelLayoutARGB = 0,               // alpha, red, green, blue; top row first
    kIMPixelLayoutBGRABottomUp = 1,       // blue, green, red, alpha; bottom row first
    kIMPixelLayoutRGBABottomUp = 2,       // red, green, blue, alpha; bottom row first
    kIMPixelLayoutPremultipliedRGBA = 3,  // premultiplied red, green, blue, alpha; top row first (loading only)
};

// Error codes of the whole engine; 0 is success.
enum IMErrorCode : int32_t {
    kIMErrFileOpen = -10100,
    kIMErrFileClose = -10101,
    kIMErrInvalidGroup = -10201,
    kIMErrInvalidResource = -10301,
    kIMErrResourceExists = -10302,
    kIMErrResourceIsClone = -10303,
    kIMErrOutOfBounds = -10304,
    kIMErrGroupMismatch = -10305,
    kIMErrBadColorType = -10400,
    kIMErrNoPixels = -10401,
    kIMErrNoColors = -10402,
    kIMErrCannotReduce = -10403,
};

constexpr int32_t kIMNameCapacity = 128;  // name bytes including the terminating NUL

// One depth slot. The engine owns both buffers; callers may read and write
// them in place through IMResourcePixels / IMResourceColors but never free them.
struct IMResource {
    int32_t exists;
    int32_t isClone;  // as stored; any non-zero value counts as set
    int32_t offsetX;
    int32_t offsetY;
    int32_t colorType;
    uint8_t* pixels;  // RGBA, width*4*height bytes, or null
    uint8_t* colors;  // IMResourceNumColors entries of red, green, blue, or null
};

// One icon size and state. Callers hold it only by pointer; the pointer is the group id.
struct IMResourceGroup {
    int32_t valid;
    int32_t width;
    int32_t height;
    int32_t state;
    IMResource resources[kIMNumDepths];
    char name[kIMNameCapacity];
};

// Median-cut working memory: 64x64x64 saturating counters, red fastest, blue slowest.
constexpr int32_t kIMHistogramSide = 64;
constexpr int32_t kIMHistogramCells = kIMHistogramSide * kIMHistogramSide * kIMHistogramSide;

struct IMColorHistogram {
    uint16_t counts[kIMHistogramCells];
};

// One box of the median cut: inclusive cell bounds, weighted size, occupied cells.
struct IMColorBox {
    int32_t rMin;
    int32_t rMax;
    int32_t gMin;
    int32_t gMax;
    int32_t bMin;
    int32_t bMax;
    int32_t volume;
    int32_t colorCount;
};

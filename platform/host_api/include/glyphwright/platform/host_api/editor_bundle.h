/* The contract between the filter plug-in and the editor bundle: the two
 * records, byte for byte, and the entry points the plug-in binds by name.
 * Both records and every buffer are valid only for the duration of the call;
 * the editor copies what it keeps. */
#ifndef GLYPHWRIGHT_PLATFORM_HOST_API_EDITOR_BUNDLE_H
#define GLYPHWRIGHT_PLATFORM_HOST_API_EDITOR_BUNDLE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HostVersion {
    int32_t major;
    int32_t minor;
    int32_t fix;
} HostVersion;

enum { kLayerNameCapacity = 256 }; /* 255 bytes of text and a NUL */

/* Pixel (x, y) of a described buffer begins at
 * base + y * rowBytes + x * columnBytes: red, green, blue, alpha, 8 bits
 * each, straight alpha; bytes after the fourth are left alone. */
typedef struct LayerRecord {
    char name[kLayerNameCapacity];
    int32_t layerIndex;
    int32_t imageWidth;
    int32_t imageHeight;
    int32_t bitsPerSample;
    int32_t columnBytes;
    int32_t rowBytes;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
} LayerRecord;

/* Returns 1 when the editing run ended with an apply, 0 when the user closed
 * the window without applying, or kShowDialogFailed when the run failed (no
 * display, no window, a layer it cannot use, a script that failed or was
 * refused; the console says why). Its low byte is 0: the apply flag is the
 * low byte, so a plug-in that reads only that takes it as a close without
 * applying. outPixels is not used. */
enum { kShowDialogFailed = 0x100 };
typedef int (*ShowDialogProc)(HostVersion* version, LayerRecord* layer, void* inPixels, void* outPixels);
/* Returns 1 when the composed image was written into outPixels, else 0. */
typedef int (*GetImageProc)(HostVersion* version, LayerRecord* layer, void* outPixels);
typedef void (*CopyImageProc)(LayerRecord* layer, void* source, void* destination);
typedef int (*RunScriptProc)(void);

#define kShowDialogName "ShowDialog"
#define kGetImageName "GetImage"

/* The editor bundle defines these with C linkage; declared here so that its
 * definitions are checked against the types above. */
int ShowDialog(HostVersion* version, LayerRecord* layer, void* inPixels, void* outPixels);
int GetImage(HostVersion* version, LayerRecord* layer, void* outPixels);
void CopyImage(LayerRecord* layer, void* source, void* destination);
int RunScript(void);

#ifdef __cplusplus
}
#define GW_EDITOR_BUNDLE_ASSERT static_assert
#else
#define GW_EDITOR_BUNDLE_ASSERT _Static_assert
#endif

GW_EDITOR_BUNDLE_ASSERT(sizeof(HostVersion) == 12, "HostVersion is 12 bytes");
GW_EDITOR_BUNDLE_ASSERT(offsetof(HostVersion, major) == 0, "HostVersion.major");
GW_EDITOR_BUNDLE_ASSERT(offsetof(HostVersion, minor) == 4, "HostVersion.minor");
GW_EDITOR_BUNDLE_ASSERT(offsetof(HostVersion, fix) == 8, "HostVersion.fix");

GW_EDITOR_BUNDLE_ASSERT(sizeof(LayerRecord) == 296, "LayerRecord is 296 bytes");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, name) == 0, "LayerRecord.name");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, layerIndex) == 256, "LayerRecord.layerIndex");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, imageWidth) == 260, "LayerRecord.imageWidth");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, imageHeight) == 264, "LayerRecord.imageHeight");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, bitsPerSample) == 268, "LayerRecord.bitsPerSample");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, columnBytes) == 272, "LayerRecord.columnBytes");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, rowBytes) == 276, "LayerRecord.rowBytes");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, left) == 280, "LayerRecord.left");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, top) == 284, "LayerRecord.top");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, width) == 288, "LayerRecord.width");
GW_EDITOR_BUNDLE_ASSERT(offsetof(LayerRecord, height) == 292, "LayerRecord.height");

#undef GW_EDITOR_BUNDLE_ASSERT

#endif

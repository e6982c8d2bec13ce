/* The host/plug-in filter interface: the record, selectors, callbacks, suites
 * and result codes that Glyphwright and its hosts exchange. Written for this
 * project under the interface's published names; only what is used is here.
 * Plain C so that any host can include it. */
#ifndef GLYPHWRIGHT_PLATFORM_HOST_API_FILTER_INTERFACE_H
#define GLYPHWRIGHT_PLATFORM_HOST_API_FILTER_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int16_t OSErr;
typedef unsigned char Boolean;
typedef int32_t Fixed;   /* 16.16 fixed point */
typedef uint32_t PIType; /* four-character code */
typedef char* Ptr;
typedef struct PIHandleRecord* Handle; /* opaque; owned by the host */

#define PI_FOUR_CHAR(a, b, c, d) \
    ((PIType)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

enum {
    noErr = 0,
    fnfErr = -43,
    userCanceledErr = -128, /* the user closed the filter without applying: the host keeps the layer */
    errAEParamMissed = -1715,
    filterBadParameters = -30100,
    errPlugInHostInsufficient = -30900,
    errPlugInPropertyUndefined = -30901
};

/* Selectors of the plug-in's entry point. */
enum {
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

/* Properties asked of the property suite. */
#define kPhotoshopSignature PI_FOUR_CHAR('8', 'B', 'I', 'M')
#define propVersion PI_FOUR_CHAR('v', 'e', 'r', 's')
#define propTargetLayerIndex PI_FOUR_CHAR('t', 'g', 'l', 'y')
#define propLayerName PI_FOUR_CHAR('l', 'y', 'n', 'm')

/* playInfo of the descriptor parameters. */
enum { plugInDialogDontDisplay = 0, plugInDialogDisplay = 1, plugInDialogSilent = 2 };

typedef struct VPoint {
    int32_t v;
    int32_t h;
} VPoint;

/* Half-open: a point lies inside when left <= x < right and top <= y < bottom. */
typedef struct VRect {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
} VRect;

typedef OSErr (*AdvanceStateProc)(void);

typedef OSErr (*GetPropertyProc)(PIType signature, PIType key, int32_t index, intptr_t* simpleProperty,
                                 Handle* complexProperty);
typedef OSErr (*SetPropertyProc)(PIType signature, PIType key, int32_t index, intptr_t simpleProperty,
                                 Handle complexProperty);

typedef struct PropertyProcs {
    int16_t propertyProcsVersion;
    int16_t numPropertyProcs;
    GetPropertyProc getPropertyProc;
    SetPropertyProc setPropertyProc;
} PropertyProcs;

typedef Handle (*NewPIHandleProc)(int32_t size);
typedef void (*DisposePIHandleProc)(Handle h);
typedef int32_t (*GetPIHandleSizeProc)(Handle h);
typedef OSErr (*SetPIHandleSizeProc)(Handle h, int32_t newSize);
typedef Ptr (*LockPIHandleProc)(Handle h, Boolean moveHigh);
typedef void (*UnlockPIHandleProc)(Handle h);

typedef struct HandleProcs {
    int16_t handleProcsVersion;
    int16_t numHandleProcs;
    NewPIHandleProc newProc;
    DisposePIHandleProc disposeProc;
    GetPIHandleSizeProc getSizeProc;
    SetPIHandleSizeProc setSizeProc;
    LockPIHandleProc lockProc;
    UnlockPIHandleProc unlockProc;
} HandleProcs;

typedef struct PIDescriptorParameters {
    int16_t descriptorParametersVersion;
    int16_t playInfo;
    int16_t recordInfo;
} PIDescriptorParameters;

/* The host's record for every selector but about. Rectangles are in
 * document pixels; data pointers address the top-left pixel of their
 * rectangle, planes interleaved from the low to the high plane. */
typedef struct FilterRecord {
    VPoint imageSize;
    int16_t planes;
    VRect filterRect;

    VRect inRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    VRect outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;
    VRect maskRect;

    void* inData;
    int32_t inRowBytes;
    int32_t inColumnBytes;
    void* outData;
    int32_t outRowBytes;
    int32_t outColumnBytes;
    void* maskData;
    int32_t maskRowBytes;

    Boolean haveMask;
    Fixed inputRate;
    Fixed maskRate;
    int16_t inputPadding; /* -1: replicate the edge pixels */
    int16_t outputPadding;
    int16_t maskPadding; /* a value 0..255 read outside the image */

    AdvanceStateProc advanceState;
    PropertyProcs* propertyProcs;
    HandleProcs* handleProcs;
    PIDescriptorParameters* descriptorParameters;

    intptr_t* data;    /* the plug-in's persistent data word */
    void* hostContext; /* the host's own, never read by plug-ins */
} FilterRecord;

typedef FilterRecord* FilterRecordPtr;

/* The record of the about selector. */
typedef struct AboutRecord {
    void* platformData;
} AboutRecord;

/* The entry point every filter plug-in exports under the name "PluginMain". */
typedef void (*PluginMainProc)(int16_t selector, void* filterRecord, intptr_t* data, int16_t* result);

#define kPluginMainName "PluginMain"

#ifdef __cplusplus
}
#endif

#endif

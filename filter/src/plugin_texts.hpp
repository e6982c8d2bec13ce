// Titles and texts of the plug-in's note alerts.
#pragma once

namespace gw::filter::texts {

// Shown by DoStart when Gestalt fails or reports below kMinimumSystemVersion, with
// filterBadParameters.
inline constexpr const char* kUnsupportedSystemTitle = "Unsupported version of Mac OS X";
inline constexpr const char* kUnsupportedSystemText =
    "Glyphwright requires Mac OS X version 10.4.0 (Tiger) or later. Please upgrade your operating system and try "
    "again.";

// Shown by DoStart when the host gives no advanceState, with errPlugInHostInsufficient.
inline constexpr const char* kCannotRunTitle = "Cannot run filter";
inline constexpr const char* kCannotRunText = "The application is missing functions necessary to run Glyphwright.";

// The whole of the about selector's answer.
inline constexpr const char* kAboutTitle = "About Glyphwright";
inline constexpr const char* kAboutText =
    "For information about Glyphwright, click on the logo in the upper-left corner while running the filter.";

// Shown by callEditor when GetCocoaBundleRef fails or returns no bundle.
inline constexpr const char* kCannotFindTitle = "Cannot find Glyphwright bundle";
inline constexpr const char* kCannotFindText =
    "The filter cannot locate code necessary to run Glyphwright.\n\n"
    "If another library of plug-ins that carries its own copy of shared code is installed, remove it, then quit "
    "and restart the image editor to fix the problem. Otherwise reinstall Glyphwright.";

// Shown when the editor's entry point cannot be bound by name.
inline constexpr const char* kCannotLoadTitle = "Cannot load Glyphwright bundle";
inline constexpr const char* kCannotLoadText = "The filter is missing code necessary to run Glyphwright.";

// Shown when LayerBuffersUsable refuses the rectangles or buffers after LoadLayerImage.
inline constexpr const char* kCannotReadLayerTitle = "Cannot read layer";
inline constexpr const char* kCannotReadLayerText =
    "The application did not provide the pixels of the layer in a form Glyphwright can use.";

}  // namespace gw::filter::texts

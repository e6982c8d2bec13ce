// The Windows formats and the image files: ICO as one file and one per group
// (plain, compressed and both), a favicon, BMP, GIF, PNG, TIFF per group and
// the multi-page TIFF.
#include "format_writers.hpp"
#include "glyphwright/documents/images/ImageWriters.hpp"
#include "glyphwright/documents/windows/WinICO.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::bench {
namespace {

// Stage 1 sorts after the Mac stage 0, so PrepareWindows replaces the Mac colour tables before any
// writer here runs.
constexpr int kWindowsStage = 1;
constexpr std::int32_t kRenderWindows = 1;
constexpr std::int32_t kWindowsTable = 1;

// Every Ico entry's prepare calls this, so each ICO variant sets both flags itself instead of
// inheriting them from the entry before it.
void SetIcoCompression(bool compress, bool both) {
    gw::platform::Settings::shared().setValue("WindowsCompressPNG", compress);
    gw::platform::Settings::shared().setValue("WindowsSaveBoth", both);
}

// Runs before the plain "ico" entry: re-renders all slots with render mode kRenderWindows and
// table kWindowsTable, then resets both ICO flags to false.
void PrepareWindows(const BQResourceContentArray& document) {
    SetColorTables(document, kRenderWindows, kWindowsTable);
    gw::platform::Settings::shared().setValue("WindowsAlphaThreshold", 0.5);
    gw::platform::Settings::shared().setValue("FilesIgnoreResources", false);
    SetIcoCompression(false, false);
}

// perGroup picks WriteWinICOMultiple over WriteWinICO; for example "ico per group compressed"
// writes sample_png_%dx%d.ico with compress true and both false. All captures are by value.
FormatWriter Ico(const char* name, const char* file, bool perGroup, bool compress, bool both) {
    return {kWindowsStage, name,
            [file, perGroup](const auto& folder, const auto& document) {
                const std::string path = (folder / file).string();
                return perGroup ? documents::WriteWinICOMultiple(path, document)
                                : documents::WriteWinICO(path, document);
            },
            [compress, both](const auto&) { SetIcoCompression(compress, both); }};
}

// Entries run in this order within the stage; "favicon" sets both flags back to false after "ico
// per group both" left them true, and the image writers below, having no prepare, run under that.
const FormatRegistration kWindowsFormats({
    {kWindowsStage, "ico",
     [](const auto& folder, const auto& document) {
         return documents::WriteWinICO((folder / "sample.ico").string(), document);
     },
     PrepareWindows},
    Ico("ico per group", "sample_%dx%d.ico", true, false, false),
    Ico("ico compressed", "sample_png.ico", false, true, false),
    Ico("ico per group compressed", "sample_png_%dx%d.ico", true, true, false),
    Ico("ico both", "sample_both.ico", false, true, true),
    Ico("ico per group both", "sample_both_%dx%d.ico", true, true, true),
    Ico("favicon", "favicon.ico", false, false, false),
    {kWindowsStage, "bmp",
     [](const auto& folder, const auto& document) {
         return documents::WriteBMP((folder / "sample_%dx%d.bmp").string(), document);
     },
     nullptr},
    {kWindowsStage, "gif",
     [](const auto& folder, const auto& document) {
         return documents::WriteGIF((folder / "sample_%dx%d.gif").string(), document);
     },
     nullptr},
    {kWindowsStage, "png",
     [](const auto& folder, const auto& document) {
         return documents::WritePNG((folder / "sample_%dx%d.png").string(), document);
     },
     nullptr},
    {kWindowsStage, "tiff per group",
     [](const auto& folder, const auto& document) {
         // These two TIFF entries call the same writers with the same file names as
         // image_benchmarks, here as separate entries of the one save.
         return documents::WriteTIFFMultiple((folder / "sample_%dx%d.tif").string(), document);
     },
     nullptr},
    {kWindowsStage, "tiff multi-page",
     [](const auto& folder, const auto& document) {
         return documents::WriteTIFF((folder / "sample.tiff").string(), document);
     },
     nullptr},
});

}  // namespace
}  // namespace gw::bench

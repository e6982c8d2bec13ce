// The Mac formats: icns as one file and one per group, a resource file with
// the older classic icons, and a folder icon.
#include "format_writers.hpp"
#include "glyphwright/documents/mac/MacICNS.hpp"
#include "glyphwright/documents/mac/MacResource.hpp"
#include "glyphwright/platform/settings.hpp"

namespace gw::bench {
namespace {
using gw::documents::WriteMacFolder;
using gw::documents::WriteMacICNS;
using gw::documents::WriteMacICNSMultiple;
using gw::documents::WriteMacResource;

// Stage 0 sorts these writers ahead of the Windows stage 1 in write_all_formats.
constexpr int kMacStage = 0;

// Attached only to the "icns" entry; the three Mac writers after it have no prepare, so they run
// under the colour tables and settings it leaves. Unlike the benchmark fixture, it also turns
// MacIncludeAppearanceManager off.
void PrepareMac(const BQResourceContentArray& document) {
    SetColorTables(document, 0, 2);
    gw::platform::Settings::shared().setValue("MacIncludeOlderResources", true);
    gw::platform::Settings::shared().setValue("MacIncludeAppearanceManager", false);
}

// Entry order matters: the driver's stable sort keeps it within the stage, so "icns" and its
// prepare come first.
const FormatRegistration kMacFormats({
    {kMacStage, "icns",
     [](const auto& folder, const auto& document) { return WriteMacICNS((folder / "sample.icns").string(), document); },
     PrepareMac},
    {kMacStage, "icns per group",
     [](const auto& folder, const auto& document) {
         return WriteMacICNSMultiple((folder / "sample_%@%dx%d.icns").string(), document);
     },
     nullptr},
    {kMacStage, "resource file",
     [](const auto& folder, const auto& document) {
         return WriteMacResource((folder / "sample.rsrc").string(), document);
     },
     nullptr},
    {kMacStage, "folder icon",
     [](const auto& folder, const auto& document) {
         return WriteMacFolder((folder / "Sample Folder").string(), document);
     },
     nullptr},
});

}  // namespace
}  // namespace gw::bench

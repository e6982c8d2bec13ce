/*
 * Public entry points that write a document's resource contents as BMP, GIF, PNG or TIFF files.
 * Each one turns the contents into a list of resource groups and hands off to the group writers.
 * For per-group formats it also supplies a path callback that fills the caller's template with
 * each image's width and height. The indexed formats and the multi-page TIFF read the writer
 * settings on each call, for the threshold, background colour, optimisation and the alerts shown
 * to the user.
 */
#include "glyphwright/documents/images/ImageWriters.hpp"

#include <vector>

#include "glyphwright/documents/common/PathTemplate.hpp"
#include "glyphwright/documents/common/ReaderAlerts.hpp"
#include "glyphwright/documents/images/WriterSettings.hpp"

namespace gw::documents {

namespace {

std::vector<IMResourceGroup*> Groups(const BQResourceContentArray& contents) {
    std::vector<IMResourceGroup*> groups;
    groups.reserve(contents.size());
    // Null contents stay in the list as null groups, so positions match the contents.
    for (const auto& content : contents) groups.push_back(content ? content->groupId() : nullptr);
    return groups;
}

// An unfillable template gives an empty path, which no file can be saved at.
PathForSize TemplatePaths(const std::string& pathTemplate) {
    // The template is captured by value, so the callback does not depend on the caller's string
    // staying alive.
    return [pathTemplate](int32_t width, int32_t height) {
        const PathTemplateArgument sizes[] = {width, height};
        return std::filesystem::path(FillPathTemplate(pathTemplate, sizes).value_or(std::string()));
    };
}

std::int32_t WriteIndexed(IndexedFormat format, const std::string& pathTemplate,
                          const BQResourceContentArray& contents) {
    if (contents.empty()) return kImageErrNoContent;
    const WriterSettings settings = ReadWriterSettings();
    IndexedWriteOptions options;
    // The alpha threshold setting is a fraction and becomes a byte: 0.5 gives 127.
    options.threshold = ThresholdByte(settings.windowsAlphaThreshold);
    options.background = settings.bmpBackground;
    options.opaqueCornerAlert = [](int32_t width, int32_t height) {
        ShowDocumentAlert("SaveBmpError", "OK", "", {width, height});
    };
    const std::vector<IMResourceGroup*> groups = Groups(contents);
    return WriteIndexedFiles(format, groups, TemplatePaths(pathTemplate), options);
}

std::int32_t WriteRgba(RgbaFormat format, const std::string& pathTemplate, const BQResourceContentArray& contents) {
    // Empty contents reach WriteRgbaFiles as an empty list, which it reports as no content.
    const std::vector<IMResourceGroup*> groups = Groups(contents);
    return WriteRgbaFiles(format, groups, TemplatePaths(pathTemplate));
}

}  // namespace

std::int32_t WriteBMP(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    return WriteIndexed(IndexedFormat::kBmp, pathTemplate, contents);
}

std::int32_t WriteGIF(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    return WriteIndexed(IndexedFormat::kGif, pathTemplate, contents);
}

std::int32_t WritePNG(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    return WriteRgba(RgbaFormat::kPng, pathTemplate, contents);
}

std::int32_t WriteTIFFMultiple(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    // Writes one TIFF file per group, each at its own filled path; WriteTIFF writes a single
    // multi-page file instead.
    return WriteRgba(RgbaFormat::kTiff, pathTemplate, contents);
}

std::int32_t WriteTIFF(const std::string& path, const BQResourceContentArray& contents) {
    if (contents.empty()) return kImageErrNoContent;
    TiffPagesOptions options;
    options.optimize = ReadWriterSettings().filesOptimizeResources;
    options.aspectAlert = [](int32_t width, int32_t height, int32_t baseWidth, int32_t baseHeight) {
        ShowDocumentAlert("SaveAspectError", "OK", "", {width, height, baseWidth, baseHeight});
    };
    const std::vector<IMResourceGroup*> groups = Groups(contents);
    return WriteTiffPages(groups, path, options);
}

}  // namespace gw::documents

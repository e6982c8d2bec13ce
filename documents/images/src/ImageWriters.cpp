#include "glyphwright/documents/images/ImageWriters.hpp"

#include <vector>

#include "glyphwright/documents/common/PathTemplate.hpp"
#include "glyphwright/documents/common/ReaderAlerts.hpp"
#include "glyphwright/documents/images/WriterSettings.hpp"

namespace {

std::vector<IMResourceGroup*> Groups(const BQResourceContentArray& contents) {
    std::vector<IMResourceGroup*> groups;
    groups.reserve(contents.size());
    for (const auto& content : contents) groups.push_back(content ? content->groupId() : nullptr);
    return groups;
}

// An unfillable template gives an empty path, which no file can be saved at.
gw::images::PathForSize TemplatePaths(const std::string& pathTemplate) {
    return [pathTemplate](int32_t width, int32_t height) {
        const gw::documents::PathTemplateArgument sizes[] = {width, height};
        return std::filesystem::path(gw::documents::FillPathTemplate(pathTemplate, sizes).value_or(std::string()));
    };
}

std::int32_t WriteIndexed(gw::images::IndexedFormat format, const std::string& pathTemplate,
                          const BQResourceContentArray& contents) {
    if (contents.empty()) return kImageErrNoContent;
    const gw::images::WriterSettings settings = gw::images::ReadWriterSettings();
    gw::images::IndexedWriteOptions options;
    options.threshold = gw::images::ThresholdByte(settings.windowsAlphaThreshold);
    options.background = settings.bmpBackground;
    options.opaqueCornerAlert = [](int32_t width, int32_t height) {
        gw::documents::ShowDocumentAlert("SaveBmpError", "OK", "", {width, height});
    };
    const std::vector<IMResourceGroup*> groups = Groups(contents);
    return gw::images::WriteIndexedFiles(format, groups, TemplatePaths(pathTemplate), options);
}

std::int32_t WriteRgba(gw::images::RgbaFormat format, const std::string& pathTemplate,
                       const BQResourceContentArray& contents) {
    const std::vector<IMResourceGroup*> groups = Groups(contents);
    return gw::images::WriteRgbaFiles(format, groups, TemplatePaths(pathTemplate));
}

}  // namespace

std::int32_t WriteBMP(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    return WriteIndexed(gw::images::IndexedFormat::kBmp, pathTemplate, contents);
}

std::int32_t WriteGIF(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    return WriteIndexed(gw::images::IndexedFormat::kGif, pathTemplate, contents);
}

std::int32_t WritePNG(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    return WriteRgba(gw::images::RgbaFormat::kPng, pathTemplate, contents);
}

std::int32_t WriteTIFFMultiple(const std::string& pathTemplate, const BQResourceContentArray& contents) {
    return WriteRgba(gw::images::RgbaFormat::kTiff, pathTemplate, contents);
}

std::int32_t WriteTIFF(const std::string& path, const BQResourceContentArray& contents) {
    if (contents.empty()) return kImageErrNoContent;
    gw::images::TiffPagesOptions options;
    options.optimize = gw::images::ReadWriterSettings().filesOptimizeResources;
    options.aspectAlert = [](int32_t width, int32_t height, int32_t baseWidth, int32_t baseHeight) {
        gw::documents::ShowDocumentAlert("SaveAspectError", "OK", "", {width, height, baseWidth, baseHeight});
    };
    const std::vector<IMResourceGroup*> groups = Groups(contents);
    return gw::images::WriteTiffPages(groups, path, options);
}

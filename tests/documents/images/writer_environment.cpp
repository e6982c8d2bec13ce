#include "writer_environment.hpp"

#include <gtest/gtest.h>

#include "engine_groups.hpp"
#include "glyphwright/documents/common/ReaderEnvironment.h"
#include "glyphwright/documents/images/WriterSettings.h"

namespace gw::testing {

WriterEnvironment::WriterEnvironment() {
  auto& environment = gw::documents::CurrentReaderEnvironment();
  environment.showAlert = [this](std::string_view key, std::string_view, std::string_view,
                                 const std::vector<gw::platform::FormatArg>& arguments) {
    RecordedAlert alert{std::string(key), {}};
    for (const auto& argument : arguments) alert.arguments.push_back(gw::platform::formatString("%@", argument));
    alerts.push_back(alert);
    return alertAnswer;
  };
  environment.boolSetting = [this](std::string_view key) {
    const auto found = bools.find(std::string(key));
    return found != bools.end() && found->second;
  };
  environment.integerSetting = [this](std::string_view key) {
    const auto found = integers.find(std::string(key));
    return found == integers.end() ? 0 : found->second;
  };
  gw::images::WriterValueSource() = [this](std::string_view key) {
    const auto found = values.find(std::string(key));
    return found == values.end() ? gw::platform::Value() : found->second;
  };
}

WriterEnvironment::~WriterEnvironment() {
  gw::documents::CurrentReaderEnvironment() = gw::documents::ReaderEnvironment{};
  gw::images::WriterValueSource() = nullptr;
}

std::shared_ptr<BQResourceContent> MakeContent(int32_t width, int32_t height, std::vector<int32_t> depths,
                                               int32_t state, const std::vector<uint8_t>* pixels) {
  auto content = BQResourceContent::create();
  content->setResourceWidth(width);
  content->setResourceHeight(height);
  content->setResourceState(state);
  IMResourceGroup* group = content->groupId();
  IMRemoveResource(group, kIMDepth32Bit);
  const std::vector<uint8_t> art = pixels ? *pixels : Artwork(width, height);
  for (int32_t depth : depths) {
    FillSlot(group, depth, art);
    if (depth != kIMDepth32Bit) SetColorTable(group, depth, kIMColorTypeWindows);
    content->contentForDepth(depth)->buildImagesWithThreshold(0.5f, 0);
  }
  return content;
}

}  // namespace gw::testing

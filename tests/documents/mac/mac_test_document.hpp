#pragma once
// Documents and folders for the tests of the Mac icon files.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.h"
#include "glyphwright/documents/common/ReaderEnvironment.h"
#include "glyphwright/engine/IMResourceGroup.h"

namespace gw::mactest {

// Artwork of `size` pixels: a transparent frame one pixel wide around
// opaque colour that varies by position (alpha only 0 or 255, so every
// path through the files keeps it exactly).
inline std::vector<std::uint8_t> Artwork(std::int32_t width, std::int32_t height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      p[0] = frame ? 0 : static_cast<std::uint8_t>(x * 255 / width);
      p[1] = frame ? 0 : static_cast<std::uint8_t>(y * 255 / height);
      p[2] = frame ? 0 : static_cast<std::uint8_t>((x / 3 + y / 5) % 2 ? 220 : 40);
      p[3] = frame ? 0 : 255;
    }
  }
  return rgba;
}

// A group with the given slots captured from `rgba` (the group's size) and
// built with the Mac palette, as the save command leaves them.
inline std::shared_ptr<BQResourceContent> Group(std::int32_t width, std::int32_t height, std::int32_t state,
                                                std::initializer_list<std::int32_t> depths,
                                                const std::vector<std::uint8_t>* rgba = nullptr) {
  auto content = BQResourceContent::create();
  content->setResourceWidth(width);
  content->setResourceHeight(height);
  content->setResourceState(state);
  const auto art = rgba ? *rgba : Artwork(width, height);
  bool has32 = false;
  for (std::int32_t depth : depths) has32 = has32 || depth == 3;
  if (!has32) content->depth32bit()->setResourceIsValid(false);
  for (std::int32_t depth : depths) {
    auto slot = content->contentForDepth(depth);
    if (depth != 3) slot->setResourceIsValid(true);
    slot->setResourceIsClone(false);
    slot->loadResourceFromRGBA(art.data(), width, height, {0, 0}, width * 4);
    slot->setRenderMode(0, 2);
    slot->buildImagesWithThreshold(0.5f, 0);
  }
  return content;
}

// The slot's pixels as RGBA, or empty.
inline std::vector<std::uint8_t> SlotPixels(const BQResourceContent& content, std::int32_t depth) {
  const std::uint8_t* pixels = IMResourcePixels(content.groupId(), depth);
  if (!pixels) return {};
  const std::size_t size = static_cast<std::size_t>(IMResourceGroupPixelsSize(content.groupId()));
  return std::vector<std::uint8_t>(pixels, pixels + size);
}

// A fresh folder, settings answered from a table, alerts recorded and answered.
class MacFilesEnvironment {
 public:
  MacFilesEnvironment() {
    folder = std::filesystem::temp_directory_path() / ("gw-macfiles-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto& environment = gw::documents::CurrentReaderEnvironment();
    environment.integerSetting = [this](std::string_view key) { return integers[std::string(key)]; };
    environment.boolSetting = [this](std::string_view key) { return booleans[std::string(key)]; };
    environment.showAlert = [this](std::string_view key, std::string_view, std::string_view,
                                   const std::vector<gw::platform::FormatArg>&) {
      alerts.emplace_back(key);
      return alertAnswer;
    };
    ::unsetenv("GW_SYSTEM_VERSION");
  }
  ~MacFilesEnvironment() {
    gw::documents::CurrentReaderEnvironment() = {};
    ::unsetenv("GW_SYSTEM_VERSION");
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }

  std::filesystem::path folder;
  std::map<std::string, std::int32_t> integers{{"FilesUnknownType", 1}};
  std::map<std::string, bool> booleans;
  std::vector<std::string> alerts;
  std::int32_t alertAnswer = 1;
};

}  // namespace gw::mactest

#pragma once
// Documents and folders for the tests of the Mac icon files.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/settings.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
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

// A fresh folder, settings set as pending changes, alerts recorded and
// answered with `alertAnswer`.
class MacFilesEnvironment {
public:
    MacFilesEnvironment() {
        std::filesystem::create_directories(folder / "config");
        // Before the settings are first read, so nothing of the user's leaks in.
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::unsetenv("GW_SYSTEM_VERSION");
        SetInteger("FilesUnknownType", 1);
        SetBool("MacIncludeOlderResources", false);
        SetBool("MacIncludeAppearanceManager", false);
    }
    ~MacFilesEnvironment() {
        gw::platform::Settings::shared().revert();
        ::unsetenv("GW_SYSTEM_VERSION");
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    void SetInteger(const std::string& key, int value) { gw::platform::Settings::shared().setValue(key, value); }
    void SetBool(const std::string& key, bool value) { gw::platform::Settings::shared().setValue(key, value); }
    void Answer(std::int32_t choice) {
        for (int i = 0; i < 64; ++i) presenter->answer(choice);
    }
    std::vector<std::string> AlertKeys() const {
        std::vector<std::string> keys;
        for (const auto& alert : presenter->alerts()) keys.push_back(alert.messageKey.value_or(""));
        return keys;
    }

    gw::testing::TemporaryFolder temporary{"gw-macfiles"};
    const std::filesystem::path& folder = temporary.path();
    std::shared_ptr<gw::platform::ScriptedAlertPresenter> presenter =
        std::make_shared<gw::platform::ScriptedAlertPresenter>();
    gw::platform::ScopedAlertPresenter scope{presenter};
};

}  // namespace gw::mactest

#include "glyphwright/editor/core/SettingsRegistration.hpp"

#include <memory>
#include <optional>

#include "glyphwright/documents/BQFractionToPercentageTransformer.hpp"
#include "glyphwright/platform/property_list.hpp"

namespace gw::editor {
namespace {

std::optional<platform::Dictionary> readDefaults(const std::filesystem::path& resourcePath) {
    return platform::readPropertyListFile(resourcePath / (std::string(kDefaultsFileName) + "." + kDefaultsFileType));
}

}  // namespace

const std::vector<std::string>& initialValueKeys() {
    static const std::vector<std::string> keys{
        "AppearanceBackgroundColor",  "AppearanceSelectionColor",   "AppearanceOverlayColor",
        "AppearanceOverlayOpacity",   "AppearanceGridColor",        "AppearanceGridOpacity",
        "AppearanceGridSpacing",      "AppearanceCoordinatesColor", "BehaviorClearPreset",
        "BehaviorShowPresetWarnings", "BehaviorZoomPreview",        "BehaviorRenderMode",
        "FilesIgnoreResources",       "FilesUseLayerName",          "FilesUnknownType",
        "FilesUseDefaultFolder",      "FilesDefaultFolder",         "MacIncludeAppearanceManager",
        "MacIncludeOlderResources",   "WindowsAlphaThreshold",      "WindowsColorTable",
    };
    return keys;
}

void registerEditorDefaults(platform::Settings& settings, const std::filesystem::path& resourcePath) {
    const platform::Dictionary defaults = readDefaults(resourcePath).value_or(platform::Dictionary{});
    settings.registerDefaults(defaults);
    platform::Dictionary initial;
    for (const auto& key : initialValueKeys()) {
        if (auto found = defaults.find(key); found != defaults.end()) initial.emplace(key, found->second);
    }
    settings.setInitialValues(std::move(initial));
    platform::ValueTransformer::setValueTransformer(std::make_shared<BQFractionToPercentageTransformer>(),
                                                    BQFractionToPercentageTransformer::kName);
}

void resetEditorDefaults(platform::Settings& settings, const std::filesystem::path& resourcePath) {
    if (const auto defaults = readDefaults(resourcePath)) {
        for (const auto& [key, value] : *defaults) {
            settings.setValue(key, platform::Value{});
            settings.removeStoredValue(key);
        }
    }
    settings.revert();
}

}  // namespace gw::editor

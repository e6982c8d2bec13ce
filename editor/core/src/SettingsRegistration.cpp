/*
 * Registers the editor's settings defaults from a property list in the resource folder together
 * with its own kept keys, copies the keys listed by initialValueKeys into the initial values, and
 * registers the fraction-to-percentage transformer under its name. Resetting clears the stored
 * value of each key from the file and the kept set, then reverts the settings.
 */
#include "glyphwright/editor/core/SettingsRegistration.hpp"

#include <memory>
#include <optional>

#include "glyphwright/documents/BQFractionToPercentageTransformer.hpp"
#include "glyphwright/platform/property_list.hpp"

namespace gw::editor {
namespace {

std::optional<platform::Dictionary> readDefaults(const std::filesystem::path& resourcePath) {
    // The file name is kDefaultsFileName and kDefaultsFileType joined by a dot; a file that cannot
    // be read gives no dictionary.
    return platform::readPropertyListFile(resourcePath / (std::string(kDefaultsFileName) + "." + kDefaultsFileType));
}

// Keys of the editor's own beside those of "defaults.plist": what it keeps
// for the user rather than what the user sets.
const platform::Dictionary& keptDefaults() {
    static const platform::Dictionary kept{{"FilesLastFolder", platform::Value(std::string())}};
    return kept;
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
    // Without the file only the kept defaults are registered and the initial values stay empty.
    const platform::Dictionary defaults = readDefaults(resourcePath).value_or(platform::Dictionary{});
    settings.registerDefaults(defaults);
    settings.registerDefaults(keptDefaults());
    platform::Dictionary initial;
    for (const auto& key : initialValueKeys()) {
        // Keys the file does not supply are skipped, so initial values hold only keys present in
        // both lists.
        if (auto found = defaults.find(key); found != defaults.end()) initial.emplace(key, found->second);
    }
    settings.setInitialValues(std::move(initial));
    platform::ValueTransformer::setValueTransformer(std::make_shared<BQFractionToPercentageTransformer>(),
                                                    BQFractionToPercentageTransformer::kName);
}

void resetEditorDefaults(platform::Settings& settings, const std::filesystem::path& resourcePath) {
    // Each key is set to an empty Value and removed from storage before the final revert.
    const auto forget = [&settings](const platform::Dictionary& values) {
        for (const auto& [key, value] : values) {
            settings.setValue(key, platform::Value{});
            settings.removeStoredValue(key);
        }
    };
    // When the file cannot be read its keys keep their stored values; the kept keys are cleared in
    // every case.
    if (const auto defaults = readDefaults(resourcePath)) forget(*defaults);
    forget(keptDefaults());
    settings.revert();
}

}  // namespace gw::editor

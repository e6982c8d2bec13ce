#pragma once
// A bundle folder: ROOT/Contents/{Info.plist, Linux/<code>.so, Resources/...}.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "glyphwright/platform/value.hpp"

namespace gw::platform {

class Bundle {
public:
    // Reads ROOT/Contents/Info.plist when there is one.
    explicit Bundle(std::filesystem::path bundlePath);

    // The bundle whose shared library (or program) holds `address`: the one
    // found as ROOT/Contents/<folder>/<file>. None outside a bundle.
    static std::optional<Bundle> bundleContainingAddress(const void* address);
    // The bundle around a code file ROOT/Contents/<folder>/<file>.
    static std::optional<Bundle> bundleForCodeFile(const std::filesystem::path& codeFile);

    const std::filesystem::path& bundlePath() const { return bundlePath_; }
    std::filesystem::path resourcePath() const { return bundlePath_ / "Contents" / "Resources"; }
    std::filesystem::path infoPlistPath() const { return bundlePath_ / "Contents" / "Info.plist"; }
    // Resources/<name>.<type> (or <name> when type is empty) when it exists.
    // Names holding a path separator or ".." find nothing.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;

    const Dictionary& infoDictionary() const { return info_; }
    // "CFBundleIdentifier" and "CFBundleVersion"; empty when missing or not text.
    std::string bundleIdentifier() const;
    std::string version() const;

private:
    std::filesystem::path bundlePath_;
    Dictionary info_;
};

}  // namespace gw::platform

// Bundles whose code the process loads: a bundle folder (gw::platform::Bundle:
// NAME.EXT/Contents/{Info.plist, Linux/EXECUTABLE, Resources/...}) plus its
// executable, opened once and never unloaded.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "glyphwright/platform/bundle.hpp"

namespace gw::platform::host_api {

inline constexpr const char* kBundleExecutableKey = "CFBundleExecutable";

class Bundle {
public:
    // The bundle with this identifier whose executable is loaded in the process.
    static std::unique_ptr<Bundle> WithIdentifier(std::string_view identifier);
    // A bundle for a folder that has Contents/Info.plist; nothing otherwise.
    static std::unique_ptr<Bundle> Create(const std::filesystem::path& root);

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::filesystem::path& root() const { return folder_.bundlePath(); }
    std::string identifier() const { return folder_.bundleIdentifier(); }
    // Contents/Linux/ + CFBundleExecutable, or the bundle's stem + ".so".
    std::filesystem::path executablePath() const;

    // Contents/Resources/NAME when it exists.
    std::optional<std::filesystem::path> ResourceURL(std::string_view name) const;

    // Loads the executable (RTLD_NOW, never unloaded); true when it is loaded.
    bool LoadExecutable();
    // The exported function NAME of the executable when it is loaded in the
    // process (by this bundle or earlier); nullptr otherwise.
    void* FunctionPointerForName(const char* name);

private:
    explicit Bundle(platform::Bundle folder) : folder_(std::move(folder)) {}

    platform::Bundle folder_;
    void* handle_ = nullptr;  // one reference of dlopen, released by the destructor
};

}  // namespace gw::platform::host_api

/*
 * Locates an application bundle from a code file or a code address and reads its Info property
 * list, which answers identifier and version. Addresses go through dladdr to a file, and a file
 * leads to the folder above its Contents directory.
 */
#include "glyphwright/platform/bundle.hpp"

#include <dlfcn.h>

#include "glyphwright/platform/property_list.hpp"

namespace gw::platform {

Bundle::Bundle(std::filesystem::path bundlePath) : bundlePath_(std::move(bundlePath)) {
    if (auto info = readPropertyListFile(infoPlistPath())) info_ = std::move(*info);
}

// The code file must sit two levels below a directory named Contents: App.app/Contents/Bin/app
// gives App.app. Links are resolved first, so a linked file finds the bundle it points into.
std::optional<Bundle> Bundle::bundleForCodeFile(const std::filesystem::path& codeFile) {
    std::error_code error;
    const auto file = std::filesystem::weakly_canonical(codeFile, error);
    if (error) return std::nullopt;
    const auto contents = file.parent_path().parent_path();
    if (contents.filename() != "Contents" || !std::filesystem::is_directory(contents, error)) return std::nullopt;
    return Bundle(contents.parent_path());
}

std::optional<Bundle> Bundle::bundleContainingAddress(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return std::nullopt;
    std::filesystem::path file(info.dli_fname);
    // The main program may be reported by the name it was started with.
    if (file.is_relative() && file.filename() == file) file = "/proc/self/exe";
    return bundleForCodeFile(file);
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view type) const {
    // Names with a slash, "." or ".." are refused so a lookup stays inside resourcePath(); an
    // empty type adds no extension, and an error while checking counts as absent.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == ".." ||
        type.find('/') != std::string_view::npos)
        return std::nullopt;
    std::string fileName(name);
    if (!type.empty()) fileName += "." + std::string(type);
    const auto path = resourcePath() / fileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    return path;
}

// A missing key gives an empty string, as does a value that is not a string.
std::string Bundle::bundleIdentifier() const {
    auto it = info_.find("CFBundleIdentifier");
    return it == info_.end() ? std::string() : it->second.toString();
}

std::string Bundle::version() const {
    auto it = info_.find("CFBundleVersion");
    return it == info_.end() ? std::string() : it->second.toString();
}

}  // namespace gw::platform

/*
 * Loads a filter plug-in from a shared library file or from a bundle folder and finds its entry
 * point. For a folder, the bundle supplies the executable's path. Open reports each failure as
 * null with a message in *problem. The returned object owns the handle and closes it when
 * destroyed, so the entry point may be called only while that object lives.
 */
#include "glyphwright/host/plugin_library.hpp"

#include <dlfcn.h>

#include "glyphwright/platform/host_api/bundle.hpp"

namespace gw::host {

std::unique_ptr<PluginLibrary> PluginLibrary::Open(const std::filesystem::path& path, std::string* problem) {
    std::error_code error;
    std::filesystem::path executable = path;
    // With the error_code overloads, a path that cannot be examined counts as neither folder nor
    // file instead of throwing.
    if (std::filesystem::is_directory(path, error)) {
        const auto bundle = platform::host_api::Bundle::Create(path);
        if (!bundle) {
            *problem = "cannot load plug-in '" + path.string() + "': not a plug-in bundle (no Contents/Info.plist)";
            return nullptr;
        }
        executable = bundle->executablePath();
    }
    if (!std::filesystem::is_regular_file(executable, error)) {
        *problem = "cannot load plug-in '" + path.string() + "': '" + executable.string() + "' does not exist";
        return nullptr;
    }
    // A path without a slash would make dlopen search the library path.
    if (executable.is_relative()) executable = std::filesystem::absolute(executable, error);
    // RTLD_NOW binds every undefined symbol here, so a missing one fails the load and not the run.
    // RTLD_LOCAL keeps the plug-in's symbols from resolving other libraries' references.
    void* handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        *problem = "cannot load plug-in '" + path.string() + "': " + (reason != nullptr ? reason : "unknown error");
        return nullptr;
    }
    auto entryPoint = reinterpret_cast<PluginMainProc>(dlsym(handle, kPluginMainName));
    if (entryPoint == nullptr) {
        // No object owns the handle yet, so it is closed here.
        dlclose(handle);
        *problem = "cannot load plug-in '" + path.string() + "': it does not export " + kPluginMainName;
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle, entryPoint));
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

}  // namespace gw::host

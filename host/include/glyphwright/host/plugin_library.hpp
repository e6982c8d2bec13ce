// A filter plug-in loaded into the host: a plug-in bundle folder (its
// Contents/Linux executable) or a shared object, and its PluginMain.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "glyphwright/platform/host_api/filter_interface.h"

namespace gw::host {

class PluginLibrary {
public:
    // Nothing, and the reason in *problem, when it cannot be loaded.
    static std::unique_ptr<PluginLibrary> Open(const std::filesystem::path& path, std::string* problem);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    PluginMainProc entryPoint() const { return entryPoint_; }

private:
    PluginLibrary(void* handle, PluginMainProc entryPoint) : handle_(handle), entryPoint_(entryPoint) {}
    void* handle_;
    PluginMainProc entryPoint_;
};

}  // namespace gw::host

// Qt ends the whole process when its platform cannot start (no X server, no
// Wayland compositor). The host must live on, so the bundle asks first.
#include <dlfcn.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "glyphwright/editor/bundle/EditorBundle.hpp"

namespace gw::editor {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::vector<std::string> platformNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        std::string name = list.substr(start, end - start);
        // "xcb:option=value" names the platform before the colon.
        name = name.substr(0, name.find(':'));
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

// Opens and closes a connection to the X server of DISPLAY through the same
// library Qt's X platform uses; no library means no X platform either.
bool canConnectToX(std::string* why) {
    const std::string display = environment("DISPLAY");
    if (display.empty()) {
        if (why) *why = "DISPLAY is not set";
        return false;
    }
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (why) *why = "the X client library libxcb.so.1 cannot be loaded";
        return false;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    bool connected = false;
    if (connect && hasError && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        connected = connection && hasError(connection) == 0;
        if (connection) disconnect(connection);
    }
    dlclose(library);
    if (!connected && why) *why = "no X server answers on DISPLAY " + display;
    return connected;
}

bool platformUsable(const std::string& name, std::string* why) {
    if (name == "xcb") return canConnectToX(why);
    if (name.rfind("wayland", 0) == 0) {
        if (!environment("WAYLAND_DISPLAY").empty()) return true;
        if (why) *why = "WAYLAND_DISPLAY is not set";
        return false;
    }
    // offscreen, minimal, vnc, eglfs, linuxfb, ...: no display server needed.
    return true;
}

}  // namespace

bool displayAvailable(std::string* why) {
    if (QCoreApplication::instance()) return true;
    const std::string requested = environment("QT_QPA_PLATFORM");
    std::vector<std::string> names = platformNames(requested);
    if (names.empty()) {
        // Qt's own choice: Wayland in a Wayland session, X otherwise (and as
        // the fall-back).
        if (!environment("WAYLAND_DISPLAY").empty()) names.push_back("wayland");
        names.push_back("xcb");
    }
    std::string reasons;
    for (const auto& name : names) {
        std::string reason;
        if (platformUsable(name, &reason)) return true;
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    if (why) *why = reasons;
    return false;
}

}  // namespace gw::editor

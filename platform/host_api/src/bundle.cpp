/*
 * Finds and loads a plug-in bundle's shared object on Linux. WithIdentifier looks for the bundle
 * among objects already mapped into the process, and Create opens one from its folder.
 * executablePath picks the code file under Contents/Linux, LoadExecutable maps it once, and
 * FunctionPointerForName looks up symbols, reopening an already loaded object when this instance
 * has no handle yet.
 */
#include "glyphwright/platform/host_api/bundle.hpp"

#include <dlfcn.h>
#include <link.h>

#include <vector>

namespace gw::platform::host_api {
namespace {

// Callback for dl_iterate_phdr that adds each loaded object's path to the vector passed as paths.
// Entries with an empty name, such as the main program, are skipped. Returning 0 keeps the walk
// going over every object.
int collectLoadedObject(dl_phdr_info* info, size_t, void* paths) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<std::filesystem::path>*>(paths)->emplace_back(info->dlpi_name);
    }
    return 0;
}

}  // namespace

Bundle::~Bundle() {
    // The objects were opened RTLD_NODELETE, so this only drops our reference.
    if (handle_ != nullptr) dlclose(handle_);
}

std::unique_ptr<Bundle> Bundle::WithIdentifier(std::string_view identifier) {
    std::vector<std::filesystem::path> loaded;
    dl_iterate_phdr(collectLoadedObject, &loaded);
    for (const auto& object : loaded) {
        // Only an object sitting directly in a folder named Linux, as in Contents/Linux/NAME.so,
        // can be a bundle's code, so all others are skipped before the bundle folder is looked up.
        if (object.parent_path().filename() != "Linux") continue;
        auto folder = platform::Bundle::bundleForCodeFile(object);
        if (folder && folder->bundleIdentifier() == identifier) {
            return std::unique_ptr<Bundle>(new Bundle(std::move(*folder)));
        }
    }
    // The first loaded bundle whose identifier matches is returned; when no loaded object belongs
    // to one, the result is null.
    return nullptr;
}

std::unique_ptr<Bundle> Bundle::Create(const std::filesystem::path& root) {
    platform::Bundle folder(root);
    std::error_code error;
    // A folder without a regular Info.plist gives null. The error_code overload treats a
    // filesystem error as absence instead of throwing.
    if (!std::filesystem::is_regular_file(folder.infoPlistPath(), error)) return nullptr;
    return std::unique_ptr<Bundle>(new Bundle(std::move(folder)));
}

std::filesystem::path Bundle::executablePath() const {
    const auto& info = folder_.infoDictionary();
    const auto entry = info.find(kBundleExecutableKey);
    const std::string name = entry != info.end() ? entry->second.toString() : std::string();
    const std::filesystem::path folder = root() / "Contents" / "Linux";
    // The name must stay inside Contents/Linux.
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") return folder / name;
    // Without a usable executable name, the file is named after the bundle folder: root
    // /x/Foo.plugin gives /x/Foo.plugin/Contents/Linux/Foo.so.
    return folder / (root().stem().string() + ".so");
}

std::optional<std::filesystem::path> Bundle::ResourceURL(std::string_view name) const {
    return folder_.pathForResource(name, "");
}

bool Bundle::LoadExecutable() {
    if (handle_ != nullptr) return true;
    // RTLD_NODELETE keeps the object mapped after dlclose, so pointers taken from it outlive this
    // Bundle. A failed dlopen leaves handle_ null, so a later call tries again.
    handle_ = dlopen(executablePath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return handle_ != nullptr;
}

void* Bundle::FunctionPointerForName(const char* name) {
    if (handle_ == nullptr) {
        // Loaded by an earlier call in this process: find it without loading.
        handle_ = dlopen(executablePath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD | RTLD_NODELETE);
        // An object that was never loaded yields no symbol; it is not loaded here.
        if (handle_ == nullptr) return nullptr;
    }
    return dlsym(handle_, name);
}

}  // namespace gw::platform::host_api

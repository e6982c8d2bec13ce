#include "glyphwright/platform/host_api/bundle.hpp"

#include <dlfcn.h>
#include <link.h>

#include <vector>

#include "glyphwright/platform/host_api/property_list.hpp"

namespace gw::host_api {
namespace {

std::filesystem::path infoPlistPath(const std::filesystem::path& root) { return root / "Contents" / "Info.plist"; }

// The bundle folder of an executable at ROOT/Contents/Linux/NAME, if it is one.
std::optional<std::filesystem::path> bundleRootOfExecutable(const std::filesystem::path& executable) {
  const std::filesystem::path linuxFolder = executable.parent_path();
  const std::filesystem::path contents = linuxFolder.parent_path();
  if (linuxFolder.filename() != "Linux" || contents.filename() != "Contents") return std::nullopt;
  return contents.parent_path();
}

int collectLoadedObject(dl_phdr_info* info, size_t, void* paths) {
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
    static_cast<std::vector<std::filesystem::path>*>(paths)->emplace_back(info->dlpi_name);
  }
  return 0;
}

}  // namespace

Bundle::Bundle(std::filesystem::path root, std::string identifier)
    : root_(std::move(root)), identifier_(std::move(identifier)) {}

Bundle::~Bundle() {
  // The objects were opened RTLD_NODELETE, so this only drops our reference.
  if (handle_ != nullptr) dlclose(handle_);
}

std::unique_ptr<Bundle> Bundle::WithIdentifier(std::string_view identifier) {
  std::vector<std::filesystem::path> loaded;
  dl_iterate_phdr(collectLoadedObject, &loaded);
  for (const auto& object : loaded) {
    const auto root = bundleRootOfExecutable(object);
    if (!root) continue;
    const auto found = PropertyListFileString(infoPlistPath(*root), kBundleIdentifierKey);
    if (found && *found == identifier) return std::unique_ptr<Bundle>(new Bundle(*root, *found));
  }
  return nullptr;
}

std::unique_ptr<Bundle> Bundle::Create(const std::filesystem::path& root) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(infoPlistPath(root), error)) return nullptr;
  auto identifier = PropertyListFileString(infoPlistPath(root), kBundleIdentifierKey);
  return std::unique_ptr<Bundle>(new Bundle(root, identifier.value_or(std::string())));
}

std::filesystem::path Bundle::executablePath() const {
  const auto name = PropertyListFileString(infoPlistPath(root_), kBundleExecutableKey);
  const std::filesystem::path folder = root_ / "Contents" / "Linux";
  // The name must stay inside Contents/Linux.
  if (name && !name->empty() && name->find('/') == std::string::npos && *name != "." && *name != "..") {
    return folder / *name;
  }
  return folder / (root_.stem().string() + ".so");
}

std::optional<std::filesystem::path> Bundle::ResourceURL(std::string_view name) const {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::filesystem::path resource = root_ / "Contents" / "Resources" / std::string(name);
  std::error_code error;
  if (!std::filesystem::exists(resource, error)) return std::nullopt;
  return resource;
}

bool Bundle::LoadExecutable() {
  if (handle_ != nullptr) return true;
  handle_ = dlopen(executablePath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  return handle_ != nullptr;
}

void* Bundle::FunctionPointerForName(const char* name) {
  if (handle_ == nullptr) {
    // Loaded by an earlier call in this process: find it without loading.
    handle_ = dlopen(executablePath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD | RTLD_NODELETE);
    if (handle_ == nullptr) return nullptr;
  }
  return dlsym(handle_, name);
}

}  // namespace gw::host_api

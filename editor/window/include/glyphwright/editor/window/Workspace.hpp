#pragma once
// Where the editor opens web addresses, files and folders: the desktop's
// default programs, or a recording stand-in in tests.

#include <filesystem>
#include <string>
#include <vector>

namespace gw::editor {

class Workspace {
public:
    virtual ~Workspace() = default;
    // False when nothing could open it.
    virtual bool openURL(const std::string& url) = 0;
    virtual bool openFile(const std::filesystem::path& path) = 0;
};

// Opens through the desktop (QDesktopServices).
class DesktopWorkspace : public Workspace {
public:
    bool openURL(const std::string& url) override;
    bool openFile(const std::filesystem::path& path) override;
};

// Records what it was asked to open and opens nothing.
class RecordingWorkspace : public Workspace {
public:
    bool openURL(const std::string& url) override;
    bool openFile(const std::filesystem::path& path) override;
    // "url ADDRESS" or "file PATH", in order.
    std::vector<std::string> opened;
};

}  // namespace gw::editor

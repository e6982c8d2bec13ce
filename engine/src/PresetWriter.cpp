// IMSave: writes a preset file through a temporary file in the same folder, so a failed write
// never destroys the previous file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "glyphwright/engine/IMPreset.h"
#include "glyphwright/engine/IMResourceGroup.h"

namespace {

void AppendNumber(std::string& text, int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// A line feed would end the name early on reading; a blank keeps the rest of the file readable.
void AppendName(std::string& text, const char* name) {
    for (const char* c = name; *c != '\0'; ++c) text.push_back(*c == '\n' ? ' ' : *c);
}

std::string PresetText(const int32_t* step, IMResourceGroup* const* groups, int32_t count) {
    std::string text = "Glyphwright preset file version: 2\n";
    text += "g: step:";
    AppendNumber(text, step != nullptr ? step[0] : 0);
    text += 'x';
    AppendNumber(text, step != nullptr ? step[1] : 0);
    text += '\n';
    for (int32_t i = 0; groups != nullptr && i < count; ++i) {
        IMResourceGroup* group = groups[i];
        if (!IMResourceGroupIsValid(group)) continue;
        AppendNumber(text, i);
        text += ": size:";
        AppendNumber(text, IMResourceGroupWidth(group));
        text += 'x';
        AppendNumber(text, IMResourceGroupHeight(group));
        text += " state:";
        AppendNumber(text, IMResourceGroupState(group));
        text += " name:";
        AppendName(text, IMResourceGroupName(group));
        text += '\n';
        for (int32_t depth = 0; depth < kIMNumDepths; ++depth) {
            if (!IMResourceIsValid(group, depth)) continue;
            text += "+ depth:";
            AppendNumber(text, depth);
            text += " clone:";
            AppendNumber(text, IMResourceIsClone(group, depth));
            text += " offset:[";
            AppendNumber(text, IMResourceOffsetX(group, depth));
            text += ',';
            AppendNumber(text, IMResourceOffsetY(group, depth));
            text += "] color:";
            AppendNumber(text, IMResourceColorType(group, depth));
            text += '\n';
        }
    }
    return text;
}

// Creates a new file in path's folder; its name goes to temporaryPath. The name is short and
// hidden, so a target whose own name is near the length limit can still be replaced.
int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = folder + ".gwp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

bool WriteAll(int descriptor, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = write(descriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return false;
        written += static_cast<size_t>(result);
    }
    return true;
}

// A file the caller may not write (read-only, in use) must not be replaced by a rename either.
bool CanOpenForWriting(const char* path) {
    const int descriptor = open(path, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;
    close(descriptor);
    return true;
}

// Writing in place went through a symbolic link into its file; the rename must replace that file
// too, not the link. A dangling link is replaced itself.
std::string ResolvedLinkTarget(const char* path) {
    struct stat link {};
    if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path, nullptr), &std::free);
    return resolved != nullptr ? std::string(resolved.get()) : std::string(path);
}

}  // namespace

int32_t IMSave(const char* linkOrPath, const int32_t* step, IMResourceGroup* const* groups, int32_t count) {
    if (linkOrPath == nullptr || *linkOrPath == '\0') return kIMErrFileOpen;
    const std::string target = ResolvedLinkTarget(linkOrPath);
    const char* path = target.c_str();
    // What could not be opened for writing in place cannot be replaced either.
    struct stat existing {};
    const bool exists = stat(path, &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return kIMErrFileOpen;
    if (exists && !CanOpenForWriting(path)) return kIMErrFileOpen;
    const std::string text = PresetText(step, groups, count);
    std::string temporaryPath;
    const int descriptor = CreateTemporaryBeside(path, temporaryPath);
    if (descriptor < 0) return kIMErrFileOpen;
    if (exists) fchmod(descriptor, existing.st_mode & 07777);  // the replacement keeps the file's permissions
    const bool written = WriteAll(descriptor, text) && fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    if (!written || !closed || std::rename(temporaryPath.c_str(), path) != 0) {
        unlink(temporaryPath.c_str());
        return kIMErrFileClose;
    }
    return 0;
}

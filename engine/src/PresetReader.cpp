// IMLoad: creates the groups and slots a preset file describes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "PresetScanner.hpp"
#include "glyphwright/engine/IMPreset.h"
#include "glyphwright/engine/IMResourceGroup.h"

using namespace gw::engine;

namespace {

// Used for both step width and step height when the file gives no step line, which includes every
// version 1 file.
constexpr int32_t kDefaultStep = 100;

// Regular files only: a directory or a pipe is no preset and must not block the reader.
std::FILE* OpenPresetForReading(const char* path) {
    if (path == nullptr) return nullptr;
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer, and the regular-file check
    // below then rejects it.
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    // On success the FILE takes over the descriptor and fclose closes it; the descriptor is closed
    // here only when fdopen fails.
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
}

// Reads the records after the header; returns 0 or the error of a refused depth line.
int32_t ReadRecords(PresetScanner& scanner, int32_t version, int32_t* step, IMResourceGroup** groups, int32_t capacity,
                    int32_t* count) {
    bool complete = false;
    int32_t stepWidth = kDefaultStep, stepHeight = kDefaultStep;
    // Only version 2 has the optional step line. If it does not match, reading goes on from the
    // same place with the defaults.
    if (version == 2) {
        int32_t width = 0, height = 0;
        int32_t* stepNumbers[] = {&width, &height};
        if (scanner.Match("g: step:%dx%d\n", stepNumbers, complete) == 2) stepWidth = width, stepHeight = height;
    }
    if (step != nullptr) step[0] = stepWidth, step[1] = stepHeight;

    for (;;) {
        int32_t index = 0, width = 0, height = 0, state = 0;
        int32_t* groupNumbers[] = {&index, &width, &height, &state};
        scanner.Match("%d: size:%dx%d state:%d name:", groupNumbers, complete);
        // Reading ends without error at end of file or at the first line that is not a complete
        // group header.
        if (!complete) return 0;
        // The name keeps at most kIMNameCapacity - 1 bytes. The rest of the line is consumed but
        // dropped, and the line feed is left for SkipWhiteSpace.
        const std::string name = scanner.RestOfLine(kIMNameCapacity - 1);
        scanner.SkipWhiteSpace();
        // Once capacity groups are stored, the rest of the file is ignored and no further group is
        // created.
        if (*count >= capacity) return 0;
        IMResourceGroup* group = nullptr;
        // A group that IMAddResourceGroup refuses also ends reading, with result 0.
        if (IMAddResourceGroup(width, height, state, name.c_str(), &group) != 0) return 0;
        groups[(*count)++] = group;

        for (;;) {
            int32_t depth = 0, clone = 0, x = 0, y = 0, color = 0;
            int32_t* depthNumbers[] = {&depth, &clone, &x, &y, &color};
            // Five numbers means the whole line matched, since the pattern's final line end only
            // skips white space. Any other line ends this group's slots and is next tried as a
            // group header.
            if (scanner.Match("+ depth:%d clone:%d offset:[%d,%d] color:%d\n", depthNumbers, complete) != 5) break;
            // A refused slot stops loading with its error, but the groups created so far stay in
            // groups and count.
            if (const int32_t error = IMAddResource(group, depth, clone, x, y, color)) return error;
        }
    }
}

}  // namespace

int32_t IMLoad(const char* path, int32_t* step, IMResourceGroup** groups, int32_t capacity, int32_t* count) {
    int32_t ignoredCount = 0;
    // Both count and groups may be null; with no groups array, capacity is 0 and no group is
    // created.
    if (count == nullptr) count = &ignoredCount;
    *count = 0;
    if (groups == nullptr) capacity = 0;
    std::FILE* file = OpenPresetForReading(path);
    if (file == nullptr) return kIMErrFileOpen;

    PresetScanner scanner(file);
    int32_t version = 0;
    int32_t* headerNumbers[] = {&version};
    bool complete = false;
    int32_t result = 0;
    // A missing header, or a version other than 1 or 2, returns 0 with no groups.
    if (scanner.Match("Glyphwright preset file version: %d\n", headerNumbers, complete) == 1 &&
        (version == 1 || version == 2)) {
        result = ReadRecords(scanner, version, step, groups, capacity, count);
    }
    // A close failure is reported only when nothing failed earlier.
    if (std::fclose(file) != 0 && result == 0) result = kIMErrFileClose;
    return result;
}

// Reads arbitrary bytes as a preset file; whatever loads must save and load back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "glyphwright/engine/IconEngine.h"

namespace {

// Slot count handed to IMLoad. A count outside 0..128 aborts the run, so a loader that reports
// more groups than it had room for is caught here rather than crashing later.
constexpr int32_t kCapacity = 128;

// Owns the groups that one IMLoad call reported and removes each one in its destructor. Both loads
// in a run therefore release their groups on every normal return.
struct Loaded {
    int32_t result = 0;
    // Passed to IMLoad by pointer, starting at 7 and 7. Whatever the first load leaves here is
    // handed unchanged to IMSave.
    int32_t step[2] = {7, 7};
    std::vector<IMResourceGroup*> groups;

    explicit Loaded(const std::string& path) {
        // Grown to full capacity first so that groups.data() points at 128 writable slots. It is
        // then shrunk to count, so the destructor and the comparisons touch only the groups IMLoad
        // reported.
        groups.resize(kCapacity);
        int32_t count = 0;
        // The result is stored but the first load's result is never checked. Even a failing load's
        // reported groups must survive the save and the reload.
        result = IMLoad(path.c_str(), step, groups.data(), kCapacity, &count);
        if (count < 0 || count > kCapacity) std::abort();
        groups.resize(count);
    }
    ~Loaded() {
        for (IMResourceGroup* group : groups) IMRemoveResourceGroup(group);
    }
};

// Both stay empty until ScratchPath fills them. RemoveScratchFiles deletes whichever have been
// set.
std::string scratchPaths[2];

void RemoveScratchFiles() {
    for (const std::string& path : scratchPaths) std::remove(path.c_str());
}

// IMLoad and IMSave work on paths: two scratch files per process, removed at exit.
const std::string& ScratchPath(int32_t which) {
    std::string& path = scratchPaths[which];
    if (path.empty()) {
        // Registers the cleanup only while both paths are still empty, which is the first call in
        // the process, so it is registered once.
        if (scratchPaths[0].empty() && scratchPaths[1].empty()) std::atexit(RemoveScratchFiles);
        // For example, pid 4321 with which 1 gives "/tmp/fuzz_imload-4321-1.gwp". The pid keeps
        // parallel fuzzing processes from sharing files.
        path = "/tmp/fuzz_imload-" + std::to_string(getpid()) + "-" + std::to_string(which) + ".gwp";
    }
    return path;
}

// Compares what a save and reload must keep: size, state and name, then for each of the
// kIMNumDepths depths the valid and clone flags, offsets and color type. Pixel data is not
// compared.
bool SameGroup(IMResourceGroup* a, IMResourceGroup* b) {
    if (IMResourceGroupWidth(a) != IMResourceGroupWidth(b) || IMResourceGroupHeight(a) != IMResourceGroupHeight(b) ||
        IMResourceGroupState(a) != IMResourceGroupState(b) ||
        std::string(IMResourceGroupName(a)) != IMResourceGroupName(b)) {
        return false;
    }
    for (int32_t depth = 0; depth < kIMNumDepths; ++depth) {
        if (IMResourceIsValid(a, depth) != IMResourceIsValid(b, depth) ||
            IMResourceIsClone(a, depth) != IMResourceIsClone(b, depth) ||
            IMResourceOffsetX(a, depth) != IMResourceOffsetX(b, depth) ||
            IMResourceOffsetY(a, depth) != IMResourceOffsetY(b, depth) ||
            IMResourceColorType(a, depth) != IMResourceColorType(b, depth)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& input = ScratchPath(0);
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Loaded first(input);
    const std::string& output = ScratchPath(1);
    if (IMSave(output.c_str(), first.step, first.groups.data(), static_cast<int32_t>(first.groups.size())) != 0) {
        std::abort();
    }
    Loaded second(output);
    // The groups are compared pairwise by index, so the reload must keep both their number and
    // their order.
    if (second.result != 0 || second.groups.size() != first.groups.size()) std::abort();
    for (size_t i = 0; i < first.groups.size(); ++i) {
        if (!SameGroup(first.groups[i], second.groups[i])) std::abort();
    }
    return 0;
}

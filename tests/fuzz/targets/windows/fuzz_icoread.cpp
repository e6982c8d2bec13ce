// The ICO reader on arbitrary bytes: every entry is checked, decoded and
// merged into a scratch document of engine groups, one group per size.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "glyphwright/documents/windows/IcoEntries.hpp"
#include "glyphwright/engine/IMResourceGroup.h"
#include "glyphwright/platform/console_log.hpp"

namespace {

// Lets unique_ptr release groups through IMRemoveResourceGroup. Every group that merge creates is
// removed when the map is destroyed at the end of the run.
struct GroupDeleter {
    void operator()(IMResourceGroup* group) const { IMRemoveResourceGroup(group); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gw::platform::LogCapture quiet;
    // Keyed by width and height, so all entries of one size share a single group.
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<IMResourceGroup, GroupDeleter>> groups;
    gw::documents::IcoReadHandlers handlers;
    // Depth complaints are ignored, so bad entries do not stop the reader.
    handlers.invalidPngDepth = [](int32_t, int32_t, int32_t) {};
    handlers.invalidDepth = [](int32_t, int32_t, int32_t) {};
    handlers.merge = [&groups](const gw::documents::IcoImage& image) -> IMResourceGroup* {
        auto& group = groups[{image.width, image.height}];
        if (!group) {
            IMResourceGroup* created = nullptr;
            IMAddResourceGroup(image.width, image.height, 0, "", &created);
            group.reset(created);
        }
        // A resource is added only if the depth is not valid yet, so a second entry of the same
        // size and depth reuses it. The clone flag is cleared on every merge.
        if (!IMResourceIsValid(group.get(), image.depth)) IMAddResource(group.get(), image.depth, 0, 0, 0, 1);
        IMSetResourceIsClone(group.get(), image.depth, 0);
        return group.get();
    };
    gw::documents::ReadIconEntries(std::span<const uint8_t>(data, size), handlers);
    return 0;
}

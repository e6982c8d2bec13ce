// Building a complete icon file from engine slots: the resource map, its
// order, PNG entries for 256 x 256 images and DIB entries for the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "glyphwright/engine/IMTypes.h"

namespace gw::documents {

// One image the writer will store.
struct ResourceMapEntry {
    IMResourceGroup* group = nullptr;
    int32_t depth = -1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t numColors = 0;
    int32_t bitCount = 0;
    std::shared_ptr<const std::vector<uint8_t>> png;  // the encoded PNG image until its bytes are in the file
};

// Grows as needed; the file format's 16-bit image count is the only limit.
using ResourceMap = std::vector<ResourceMapEntry>;

// Order of the images: bit count ascending, then larger area first.
int sortResourceMap(const ResourceMapEntry* a, const ResourceMapEntry* b);

// Most images one icon file can list.
inline constexpr std::size_t kMaxIconImages = 0xffff;

// An entry for the slot with the group's size and the slot's colours and bits.
ResourceMapEntry MakeResourceMapEntry(IMResourceGroup* group, int32_t depth);

// Where the DIB images of one built icon file lie in it, by group and depth.
// A second file of the same slots with the same threshold, built in the same
// writer call (plain after compressed), copies them from there instead of
// reducing every slot again. Lives for that call only.
struct DibImageIndex {
    std::map<std::pair<const IMResourceGroup*, int32_t>, std::pair<std::size_t, std::size_t>> images;  // offset, size
    std::span<const uint8_t> file;  // the first file once built; empty while it is being built
};

// The whole file, or none when the map is empty, holds more images than the
// format allows, or a DIB image cannot be reduced. With an index whose file
// is empty, the DIB images are recorded in it; with one whose file is set,
// those it lists are taken from that file.
std::optional<std::vector<uint8_t>> BuildIconFile(ResourceMap& map, uint8_t threshold, bool compress,
                                                  DibImageIndex* index = nullptr);

}  // namespace gw::documents

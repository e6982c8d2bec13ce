#pragma once
// The resource fork format: header, resource data, and the map with its type
// list, reference lists and name list. Reading checks every offset, count
// and length against the data.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "glyphwright/platform/mac/four_char_code.hpp"

namespace gw::platform::mac {

inline constexpr std::size_t kMaxResourceForkBytes = 64u << 20;

struct Resource {
    OSType type = 0;
    std::int16_t id = 0;
    std::optional<std::string> name;  // Pascal string on disk, at most 255 bytes
    std::uint8_t attributes = 0;
    std::vector<std::uint8_t> data;
};

class ResourceFork {
public:
    // None when the fork is damaged: a length or offset reaching outside its
    // region, more references than the map can hold, or an unreadable name.
    static std::optional<ResourceFork> Parse(std::span<const std::uint8_t> bytes);
    // None when the resources do not fit the format (data of 16 MiB or more,
    // a map of 64 KiB or more, a name longer than 255 bytes).
    std::optional<std::vector<std::uint8_t>> Bytes() const;

    const std::vector<Resource>& Resources() const { return resources_; }
    const Resource* Find(OSType type, std::int16_t id) const;
    Resource* Find(OSType type, std::int16_t id);
    // False when a resource of that type and id exists.
    bool Add(Resource resource);
    bool Remove(OSType type, std::int16_t id);

    std::uint16_t mapAttributes = 0;

private:
    std::vector<Resource> resources_;
};

}  // namespace gw::platform::mac

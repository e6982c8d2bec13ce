#pragma once
// UTF-8 helpers for texts that pass to fixed-size C strings and back.

#include <cstddef>
#include <string>
#include <string_view>

namespace gw::platform {

// Valid UTF-8 passes unchanged; every byte that does not start a valid
// sequence becomes U+FFFD.
std::string sanitizeUtf8(std::string_view text);

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string truncateUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace gw::platform

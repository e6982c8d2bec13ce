#pragma once
// libpng as the tests' reference for the PNG streams we write: it decodes
// them, and its own stream of the same pixels, with its default settings
// (zlib's default level), is the size ours must not pass.

#include <cstdint>
#include <vector>

namespace gw::testing {

// The stream as libpng decodes it, as top-down RGBA (RGB given full alpha);
// empty when libpng refuses it.
std::vector<std::uint8_t> DecodePngWithLibpng(const std::vector<std::uint8_t>& png);

// libpng's stream of the RGBA pixels (4 * width bytes a row), stored RGBA or,
// without alpha, RGB; empty when libpng fails.
std::vector<std::uint8_t> LibpngDefaultPng(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                                           std::uint32_t height, bool alpha);

}  // namespace gw::testing

// The document the interoperability tests write: square groups captured at
// every depth from one known artwork, and the pixels each file must show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "glyphwright/documents/BQResourceContent.hpp"

namespace gw::interop {

// Straight RGBA, top row first. Asymmetric so that a flipped or mirrored
// image shows; alpha is 0, 200 or 255 so every alpha threshold the writers
// use treats the same pixels as opaque, while 200 still tells straight
// from premultiplied alpha. The bottom-left corner is transparent.
std::vector<std::uint8_t> Artwork(std::int32_t width, std::int32_t height);

// One group per size (width = height) in STATE, all four depths captured
// from the artwork.
void AddGroups(BQResourceContentArray& document, const std::vector<std::int32_t>& sizes, std::int32_t state = 0);
void AddGroup(BQResourceContentArray& document, std::int32_t width, std::int32_t height, std::int32_t state = 0);

// Colour tables of a Mac save (Mac palettes) or of a Windows save (Windows
// palettes), with every slot's images rebuilt, as the save command does.
void UseMacTables(const BQResourceContentArray& document);
// A Windows save whose 8-bit table is COLOR_TABLE: 0 adaptive, 1 Windows, 2 Mac.
void UseWindowsTables(const BQResourceContentArray& document, std::int32_t colorTable);
void UseWindowsTables(const BQResourceContentArray& document);

// The first group of WIDTH x HEIGHT in STATE, or null.
const BQResourceContent* FindGroup(const BQResourceContentArray& document, std::int32_t width, std::int32_t height,
                                   std::int32_t state = 0);

// What another program must show for the slot: the artwork at 32 bits, the
// nearest colours of the slot's table below (NearestColourPixels, no entry reserved).
std::vector<std::uint8_t> ExpectedPixels(const BQResourceContent& content, std::int32_t depth);

// The slot's pixels reduced to its own colour table the published way:
// every opaque pixel the nearest entry (smallest sum of squared differences,
// lowest index on a tie) other than RESERVED (-1: none), every transparent
// pixel alpha 0. Pixels with alpha of at least 128 count as opaque.
std::vector<std::uint8_t> NearestColourPixels(const BQResourceContent& content, std::int32_t depth,
                                              std::int32_t reserved);

// The index a reduction reserves for transparent pixels: the entry after the
// table's first black one (254 when black is the last entry).
std::int32_t TransparentIndex(const BQResourceContent& content, std::int32_t depth);

// "" when ACTUAL shows EXPECTED (colour compared only where alpha is not 0,
// each sample within TOLERANCE), else the count and the first differing pixel.
std::string CompareRGBA(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual,
                        std::int32_t width, int tolerance = 0);

}  // namespace gw::interop

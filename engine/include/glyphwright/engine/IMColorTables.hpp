// Fixed system colour tables and median-cut adaptive tables.
#pragma once

#include "glyphwright/engine/IMTypes.h"

// Gives the slot the table of its colour type. *count (may be null) receives the
// number of entries, or for an adaptive table the number of median-cut boxes.
int32_t IMMapColors(IMResourceGroup* group, int32_t depth, int32_t* count);

namespace gw::engine {

// Entries of 3 bytes: red, green, blue.
extern const uint8_t Win1Bit[2 * 3];
extern const uint8_t Mac1Bit[2 * 3];
extern const uint8_t Win4Bit[16 * 3];
extern const uint8_t Mac4Bit[16 * 3];
extern const uint8_t Win8Bit[256 * 3];
extern const uint8_t Mac8Bit[256 * 3];

// The boxes that the median cut would split next: by population, by volume; null when none qualifies.
IMColorBox* FindBiggestPopulation(IMColorBox* boxes, int32_t numBoxes);
IMColorBox* FindBiggestVolume(IMColorBox* boxes, int32_t numBoxes);

// Steps of the adaptive table.
// Zeroes the first count cells (at most the whole histogram); returns the number zeroed.
int32_t InitializeColors(IMColorHistogram* histogram, int32_t count);
// Number of non-zero cells among the first count (at most the whole histogram).
int32_t CountColors(const IMColorHistogram* histogram, int32_t count);
// Counts every pixel of non-zero alpha into its cell, saturating at 65535.
void AddColors(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes, IMColorHistogram* histogram);
// Sets the box to the whole cube and updates it.
void InitBoxes(const IMColorHistogram* histogram, IMColorBox* box);
// Shrinks the box to its occupied cells and recomputes volume and colorCount.
void UpdateBox(const IMColorHistogram* histogram, IMColorBox* box);
// Splits boxes (boxes[0] set up, room for desired boxes); returns the number of boxes.
int32_t MedianCut(const IMColorHistogram* histogram, IMColorBox* boxes, int32_t desired);
// Writes the count-weighted mean colour of the box to entry index of table (black for an empty box).
void ComputeColor(const IMColorHistogram* histogram, const IMColorBox* box, int32_t index, uint8_t* table);
// Whole median cut: boxes (room for desired) and table (desired entries) are the caller's;
// *count (may be null) receives the number of boxes. The table always contains black.
void ColorsToColorTable(const IMColorHistogram* histogram, IMColorBox* boxes, int32_t desired, uint8_t* table,
                        int32_t* count);

}  // namespace gw::engine

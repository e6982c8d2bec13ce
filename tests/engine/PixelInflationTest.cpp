// IMInflatePixels and the 32-bit layouts of IMLoadPixels / IMSavePixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestSupport.hpp"

namespace gw::engine::test {
namespace {

// A slot prepared the way the file readers prepare one: zeroed buffers, then the file's table.
GroupPtr ReaderSlot(int32_t width, int32_t height, int32_t depth, const uint8_t* table) {
    // A group of the given size with one Mac-type slot of the given depth.
    GroupPtr group = MakeGroup(width, height);
    IMAddResource(group.get(), depth, 0, 0, 0, kIMColorTypeMac);
    // EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; a failure is
    // recorded and the group is still returned.
    EXPECT_EQ(IMAllocateResourceColorsAndPixels(group.get(), depth), 0);
    // The table is copied only when one is given; the 32-bit slots below pass nullptr. The byte
    // count is the slot's number of colours times 3.
    if (table != nullptr)
        std::memcpy(IMResourceColors(group.get(), depth), table, IMResourceNumColors(group.get(), depth) * 3);
    return group;
}

// Colours vary with x and y; pixels where (x + y) % 3 == 0 are transparent.
Image Pattern(int32_t width, int32_t height) {
    Image image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.Set(x, y,
                      {uint8_t(x * 37 + y * 11), uint8_t(y * 53), uint8_t(x * y * 7), uint8_t((x + y) % 3 ? 255 : 0)});
    // By that rule (0,0) would be transparent; setting it opaque gives every image at least one
    // opaque pixel.
    image.Set(0, 0, {5, 5, 5, 255});
    return image;
}

// Reduce a Mac slot, inflate the result into a fresh slot (in either layout) and compare with the table colours.
TEST(EngineInflatePixels, UndoesReductionForEveryDepthAndWidth) {
    struct Table {
        int32_t depth;
        const uint8_t* colors;
    };
    // Each indexed depth with its Mac table.
    for (const Table& t : {Table{kIMDepth1Bit, Mac1Bit}, Table{kIMDepth4Bit, Mac4Bit}, Table{kIMDepth8Bit, Mac8Bit}}) {
        // A byte holds 8 one-bit or 2 four-bit pixels, so widths such as 7, 10 and 17 leave
        // partial last bytes, while 8 fills whole bytes.
        for (int32_t width : {1, 3, 7, 8, 10, 17}) {
            for (int32_t windows : {0, 1}) {
                SCOPED_TRACE(::testing::Message()
                             << "depth " << t.depth << " width " << width << " windows " << windows);
                const int32_t height = 3;
                const Image image = Pattern(width, height);
                GroupPtr source = MakeGroup(width, height);
                ASSERT_EQ(IMAddResource(source.get(), t.depth, 0, 0, 0, kIMColorTypeMac), 0);
                ASSERT_EQ(FillSlot(source.get(), t.depth, image), 0);
                // Gives the slot a table; without one, reduction fails with kIMErrNoColors, as
                // ErrorsInTheirOrder shows.
                ASSERT_EQ(IMMapColors(source.get(), t.depth, nullptr), 0);
                const int32_t dataRowBytes = IMReducedDataRowBytes(source.get(), t.depth);
                const int32_t maskRowBytes = IMReducedMaskRowBytes(source.get(), t.depth);
                std::vector<uint8_t> data(IMReducedDataSize(source.get(), t.depth));
                std::vector<uint8_t> mask(IMReducedMaskSize(source.get(), t.depth));
                // Threshold 1 and no reserved transparent index; the data and mask come out top
                // row first with a mask bit set for opaque, the layout read when the last inflate
                // argument is 0.
                ASSERT_EQ(IMReducePixels(source.get(), t.depth, data.data(), mask.data(), 1, nullptr), 0);
                std::vector<uint8_t> preview(size_t(width) * height * 4);
                // The preview at the same threshold is the expected result: each pixel's table
                // colour with alpha 255 or 0.
                ASSERT_EQ(IMMapPixels(source.get(), t.depth, preview.data(), 1), 0);
                if (windows) {  // bottom row first, mask bit set for transparent
                    std::vector<uint8_t> flippedData(data.size()), flippedMask(mask.size());
                    for (int32_t y = 0; y < height; ++y) {
                        // Row y of the copy takes row height-1-y: with height 3, rows 0, 1, 2 come
                        // from 2, 1, 0.
                        std::memcpy(&flippedData[y * dataRowBytes], &data[(height - 1 - y) * dataRowBytes],
                                    dataRowBytes);
                        // Inverting whole bytes flips the padding bits too.
                        for (int32_t i = 0; i < maskRowBytes; ++i)
                            flippedMask[y * maskRowBytes + i] = uint8_t(~mask[(height - 1 - y) * maskRowBytes + i]);
                    }
                    data.swap(flippedData);
                    mask.swap(flippedMask);
                }
                // The target gets the same Mac table the source was mapped to, as a file reader
                // would supply it.
                GroupPtr target = ReaderSlot(width, height, t.depth, t.colors);
                // bitCount 0 for the indexed depths; the last argument selects bottom-up rows and
                // the inverted mask.
                ASSERT_EQ(IMInflatePixels(target.get(), t.depth, data.data(), dataRowBytes, mask.data(), maskRowBytes,
                                          0, windows),
                          0);
                const uint8_t* inflated = IMResourcePixels(target.get(), t.depth);
                for (int32_t y = 0; y < height; ++y)
                    for (int32_t x = 0; x < width; ++x) {
                        const Rgba want = PixelAt(preview.data(), width, x, y);
                        const Rgba got = PixelAt(inflated, width, x, y);
                        // Alpha is compared for every pixel, colour only where the preview is
                        // opaque.
                        EXPECT_EQ(got.a, want.a) << x << "," << y;
                        if (want.a == 255) {
                            EXPECT_EQ(got, want) << x << "," << y;
                        }
                    }
            }
        }
    }
}

TEST(EngineInflatePixels, ThirtyTwoAndTwentyFourBitLayouts) {
    // 2x2 pixels: (x, y) has red 10*x + y + 1.
    const uint8_t macData[] = {9, 1, 20, 30, 9, 11, 20, 30, 9, 2, 20, 30, 9, 12, 20, 30};
    // One alpha byte per pixel in rows of 2: 255 and 128 for row 0, then 7 and 0 for row 1.
    const uint8_t macMask[] = {255, 128, 7, 0};
    // Blue, green, red, alpha per pixel; the first 8 bytes are row y = 1, so red 2 with alpha 77
    // lands at (0,1). No separate mask is passed.
    const uint8_t winData[] = {30, 20, 2, 77, 30, 20, 12, 0, 30, 20, 1, 255, 30, 20, 11, 128};  // bottom row first
    // 24-bit: rows of 6 bytes padded to 8, bottom row first; mask rows of 4 bytes, bit set = transparent.
    const uint8_t data24[] = {30, 20, 2, 30, 20, 12, 0, 0, 30, 20, 1, 30, 20, 11, 0, 0};
    // Row y = 1 comes first: 0x40 is the second bit from the top, so (1,1) is transparent; then
    // 0x80 marks (0,0). Mask bits run from the most significant bit.
    const uint8_t mask24[] = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
    struct Case {
        const char* name;
        const uint8_t *data, *mask;
        int32_t dataRowBytes, maskRowBytes, bitCount, windows;
        Rgba expected[4];  // (0,0), (1,0), (0,1), (1,1)
    };
    const Case cases[] = {
        {"mac 32",
         macData,
         macMask,
         8,
         2,
         32,
         0,
         {{1, 20, 30, 255}, {11, 20, 30, 128}, {2, 20, 30, 7}, {12, 20, 30, 0}}},
        {"windows 32",
         winData,
         nullptr,
         8,
         0,
         32,
         1,
         {{1, 20, 30, 255}, {11, 20, 30, 128}, {2, 20, 30, 77}, {12, 20, 30, 0}}},
        {"windows 24",
         data24,
         mask24,
         8,
         4,
         24,
         1,
         {{1, 20, 30, 0}, {11, 20, 30, 255}, {2, 20, 30, 255}, {12, 20, 30, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group = ReaderSlot(2, 2, kIMDepth32Bit, nullptr);
        ASSERT_EQ(IMInflatePixels(group.get(), kIMDepth32Bit, c.data, c.dataRowBytes, c.mask, c.maskRowBytes,
                                  c.bitCount, c.windows),
                  0);
        const uint8_t* pixels = IMResourcePixels(group.get(), kIMDepth32Bit);
        // i % 2 is x and i / 2 is y, the order of expected.
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(PixelAt(pixels, 2, i % 2, i / 2), c.expected[i]) << i;
    }
}

TEST(EngineInflatePixels, RefusesWhatItCannotRead) {
    const std::vector<uint8_t> bytes(64, 0);
    GroupPtr group = MakeGroup(4, 2);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
    // The group is checked first, then whether the slot exists (no 1-bit slot was added), then
    // whether it has pixels.
    EXPECT_EQ(IMInflatePixels(nullptr, kIMDepth8Bit, bytes.data(), 4, bytes.data(), 1, 8, 0), kIMErrInvalidGroup);
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth1Bit, bytes.data(), 4, bytes.data(), 1, 8, 0),
              kIMErrInvalidResource);
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth8Bit, bytes.data(), 4, bytes.data(), 1, 8, 0), kIMErrNoPixels);
    ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth8Bit), 0);
    // Mapping gives the slot a table; removing the table at the end turns the same call into
    // kIMErrNoColors.
    ASSERT_EQ(IMMapColors(group.get(), kIMDepth8Bit, nullptr), 0);
    // Width 4 at 8 bits needs 4 data bytes per row, and 4 mask bits fit in 1 byte.
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth8Bit, bytes.data(), 4, bytes.data(), 1, 8, 0), 0);
    // Rows shorter than the image would read past them.
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth8Bit, bytes.data(), 3, bytes.data(), 1, 8, 0), kIMErrOutOfBounds);
    // A negative row stride is refused in the bottom-up layout too.
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth8Bit, bytes.data(), -4, bytes.data(), 1, 8, 1), kIMErrOutOfBounds);
    // A mask row of 0 bytes cannot hold 4 mask bits.
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth8Bit, bytes.data(), 4, bytes.data(), 0, 8, 0), kIMErrOutOfBounds);
    // A missing mask is refused for 8-bit data, whereas the 32-bit Windows case above passes
    // nullptr and succeeds.
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth8Bit, bytes.data(), 4, nullptr, 1, 8, 0), kIMErrNoPixels);
    freeResourceImageColors(group.get(), kIMDepth8Bit);
    EXPECT_EQ(IMInflatePixels(group.get(), kIMDepth8Bit, bytes.data(), 4, bytes.data(), 1, 8, 0), kIMErrNoColors);
}

// 2x2 pixels p(x, y) = (10x+y, 20, 30, 40+x+2y) in every layout.
std::vector<uint8_t> InLayout(int32_t layout) {
    std::vector<uint8_t> bytes;
    for (int32_t row = 0; row < 2; ++row) {
        // ARGB comes top row first and every other layout bottom row first, so there buffer row 0
        // is y = 1.
        const int32_t y = layout == kIMPixelLayoutARGB ? row : 1 - row;
        for (int32_t x = 0; x < 2; ++x) {
            const uint8_t r = uint8_t(10 * x + y), a = uint8_t(40 + x + 2 * y);
            // ARGB stores alpha, red, green, blue; BGRABottomUp stores blue, green, red, alpha;
            // any other layout value gets red, green, blue, alpha.
            if (layout == kIMPixelLayoutARGB) bytes.insert(bytes.end(), {a, r, 20, 30});
            else if (layout == kIMPixelLayoutBGRABottomUp) bytes.insert(bytes.end(), {30, 20, r, a});
            else bytes.insert(bytes.end(), {r, 20, 30, a});
        }
    }
    return bytes;
}

TEST(EnginePixelLayouts, LoadAndSaveEveryLayout) {
    // For each value, the loaded pixels must equal p(x, y) and saving in the same layout must give
    // back the input bytes; 9 takes InLayout's red, green, blue, alpha branch.
    for (int32_t layout : {0, 1, 2, 9}) {
        SCOPED_TRACE(layout);
        GroupPtr group = ReaderSlot(2, 2, kIMDepth32Bit, nullptr);
        const std::vector<uint8_t> bytes = InLayout(layout);
        ASSERT_EQ(IMLoadPixels(group.get(), kIMDepth32Bit, bytes.data(), layout), 0);
        const uint8_t* pixels = IMResourcePixels(group.get(), kIMDepth32Bit);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                EXPECT_EQ(PixelAt(pixels, 2, x, y), (Rgba{uint8_t(10 * x + y), 20, 30, uint8_t(40 + x + 2 * y)}));
        std::vector<uint8_t> saved(16);
        ASSERT_EQ(IMSavePixels(group.get(), kIMDepth32Bit, saved.data(), layout), 0);
        EXPECT_EQ(saved, bytes);
    }
    // The premultiplied layout is load-only: saving it writes red, green, blue, alpha bottom row first.
    GroupPtr group = ReaderSlot(2, 2, kIMDepth32Bit, nullptr);
    // Loads with layout value 2 from red, green, blue, alpha bottom-up bytes.
    ASSERT_EQ(IMLoadPixels(group.get(), kIMDepth32Bit, InLayout(kIMPixelLayoutRGBABottomUp).data(), 2), 0);
    std::vector<uint8_t> saved(16);
    ASSERT_EQ(IMSavePixels(group.get(), kIMDepth32Bit, saved.data(), kIMPixelLayoutPremultipliedRGBA), 0);
    EXPECT_EQ(saved, InLayout(kIMPixelLayoutRGBABottomUp));
}

TEST(EnginePixelLayouts, PremultipliedInputIsDividedBack) {
    struct Case {
        uint8_t in[4];
        Rgba expected;
    };
    // The expected values equal floor(c*255/a) clamped at 255: 40*255/80 = 127.5 gives 127,
    // 1*255/3 = 85, 200*255/100 = 510 clamps to 255 and 10*255/100 = 25.5 gives 25; alpha 255
    // keeps the colours and alpha 0 gives all zeros.
    const Case cases[] = {
        {{40, 40, 40, 80}, {127, 127, 127, 80}},
        {{1, 2, 3, 255}, {1, 2, 3, 255}},
        {{255, 0, 128, 255}, {255, 0, 128, 255}},
        {{9, 9, 9, 0}, {0, 0, 0, 0}},
        {{200, 10, 255, 100}, {255, 25, 255, 100}},  // colour above alpha: clamped
        {{1, 0, 0, 3}, {85, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        // A fresh 1x1 slot for each case.
        GroupPtr group = ReaderSlot(1, 1, kIMDepth32Bit, nullptr);
        ASSERT_EQ(IMLoadPixels(group.get(), kIMDepth32Bit, c.in, kIMPixelLayoutPremultipliedRGBA), 0);
        EXPECT_EQ(PixelAt(IMResourcePixels(group.get(), kIMDepth32Bit), 1, 0, 0), c.expected);
    }
    // Unlike the other red, green, blue, alpha layout, this one comes top row first.
    const uint8_t twoRows[] = {10, 20, 30, 255, 40, 50, 60, 255};
    GroupPtr group = ReaderSlot(1, 2, kIMDepth32Bit, nullptr);
    ASSERT_EQ(IMLoadPixels(group.get(), kIMDepth32Bit, twoRows, kIMPixelLayoutPremultipliedRGBA), 0);
    // The first four bytes land on y = 0.
    EXPECT_EQ(PixelAt(IMResourcePixels(group.get(), kIMDepth32Bit), 1, 0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(PixelAt(IMResourcePixels(group.get(), kIMDepth32Bit), 1, 0, 1), (Rgba{40, 50, 60, 255}));
}

TEST(EnginePixelLayouts, OnlyTheThirtyTwoBitSlotWithPixels) {
    // 16 zero bytes, enough for a 2x2 slot at 4 bytes per pixel.
    uint8_t bytes[16] = {};
    GroupPtr group = MakeGroup(2, 2);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth8Bit, 0, 0, 0, kIMColorTypeMac), 0);
    ASSERT_EQ(IMAddResource(group.get(), kIMDepth32Bit, 0, 0, 0, kIMColorTypeMac), 0);
    // The group is checked first, then whether a slot of that depth exists.
    EXPECT_EQ(IMLoadPixels(nullptr, kIMDepth32Bit, bytes, 0), kIMErrInvalidGroup);
    EXPECT_EQ(IMLoadPixels(group.get(), kIMDepth4Bit, bytes, 0), kIMErrInvalidResource);
    // The 8-bit slot exists but has no pixels, and that check comes before the depth check.
    EXPECT_EQ(IMLoadPixels(group.get(), kIMDepth8Bit, bytes, 0), kIMErrNoPixels);
    // Saving also needs pixels.
    EXPECT_EQ(IMSavePixels(group.get(), kIMDepth32Bit, bytes, 0), kIMErrNoPixels);
    ASSERT_EQ(IMAllocateResourceColorsAndPixels(group.get(), kIMDepth8Bit), 0);
    // Once the 8-bit slot has pixels, its depth alone is refused: only the 32-bit slot takes a
    // layout.
    EXPECT_EQ(IMLoadPixels(group.get(), kIMDepth8Bit, bytes, 0), kIMErrInvalidResource);
    EXPECT_EQ(IMSavePixels(group.get(), kIMDepth8Bit, bytes, 0), kIMErrInvalidResource);
}

}  // namespace
}  // namespace gw::engine::test

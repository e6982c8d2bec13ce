// The in-memory file the TIFF encoders write through: a seek past the end
// leaves zeros behind, and positions outside the file's range are refused.
#include "glyphwright/platform/codecs/memory_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using gw::platform::codecs::MemoryFile;

TEST(MemoryFile, TheGapOfASeekPastTheEndIsZero) {
    MemoryFile file;
    const unsigned char head[] = {1, 2, 3};
    ASSERT_TRUE(file.write(head, 3));
    ASSERT_TRUE(file.seek(2, SEEK_CUR));  // libtiff's word alignment skips a byte like this
    const unsigned char tail[] = {9};
    ASSERT_TRUE(file.write(tail, 1));
    EXPECT_EQ(file.bytes(), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 9}));

    // Seeking back patches in place without growing the file.
    ASSERT_TRUE(file.seek(1, SEEK_SET));
    const unsigned char patch[] = {7, 8};
    ASSERT_TRUE(file.write(patch, 2));
    EXPECT_EQ(file.bytes(), (std::vector<std::uint8_t>{1, 7, 8, 0, 0, 9}));
    EXPECT_EQ(file.position(), 3u);

    unsigned char read[8] = {};
    ASSERT_TRUE(file.seek(-2, SEEK_END));
    EXPECT_EQ(file.read(read, sizeof read), 2u);  // only what the file holds
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(read[1], 9);
    EXPECT_EQ(file.read(read, sizeof read), 0u);
}

TEST(MemoryFile, PositionsOutsideTheFileAreRefused) {
    struct Case {
        std::int64_t offset;
        int whence;
    };
    const Case cases[] = {
        {-1, SEEK_SET},
        {-5, SEEK_CUR},  // before the start
        {-5, SEEK_END},
        {static_cast<std::int64_t>(MemoryFile::kMaxBytes) + 1, SEEK_SET},
        {static_cast<std::int64_t>(MemoryFile::kMaxBytes), SEEK_END},  // the end is 4 bytes in
        {0, 99},                                                       // no such origin
    };
    for (const Case& c : cases) {
        MemoryFile file;
        const unsigned char bytes[] = {1, 2, 3, 4};
        ASSERT_TRUE(file.write(bytes, 4));
        EXPECT_FALSE(file.seek(c.offset, c.whence)) << c.offset << " from " << c.whence;
        EXPECT_EQ(file.position(), 4u) << "a refused seek keeps the position";
    }

    MemoryFile file;
    ASSERT_TRUE(file.seek(static_cast<std::int64_t>(MemoryFile::kMaxBytes), SEEK_SET));
    const unsigned char one = 1;
    EXPECT_FALSE(file.write(&one, 1)) << "a write past the largest offset";
    EXPECT_TRUE(file.bytes().empty());
}

}  // namespace

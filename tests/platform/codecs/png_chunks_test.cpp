// The PNG stream the decoder is given: which chunks pass, how a stream that
// cannot be walked as chunks passes, and reading it in pieces and again.
#include "glyphwright/platform/codecs/png_chunks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glyphwright/testing/png_streams.hpp"

namespace gw::platform::codecs {
namespace {

using Bytes = std::vector<std::uint8_t>;
using gw::testing::PngChunk;

// The eight-byte PNG signature.
const Bytes kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The parts concatenated in order.
Bytes join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A 1 x 1 header, bit depth 8, colour type 6.
const Bytes kHeader = PngChunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
const Bytes kData = PngChunk("IDAT", {1, 2, 3});
const Bytes kEnd = PngChunk("IEND", {});

// STREAM is the input and FILTERED the exact bytes the filter must pass on.
struct FilterCase {
    const char* name;
    Bytes stream;
    Bytes filtered;
};

// Gives each case its name in failure messages.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// Dropped: text, compressed and international text, the colour profile, time and the unknown
// ancillary chunk. Kept: the header, palette, the listed pixel chunks, image data and the unknown
// critical chunk, whose first letter is upper case. Everything after IEND passes as it is. When a
// chunk cannot be walked, the filter passes the rest unchanged if that chunk would be kept, and
// drops the rest if it would be left out. A stream without the signature passes whole.
std::vector<FilterCase> Cases() {
    const Bytes text = PngChunk("tEXt", {'k', 0, 'v'});
    const Bytes compressedText = PngChunk("zTXt", {'k', 0, 0, 0x78, 0x9C});
    const Bytes internationalText = PngChunk("iTXt", {'k', 0, 0, 0, 0, 0, 'v'});
    const Bytes profile = PngChunk("iCCP", {'p', 0, 0, 0x78, 0x9C});
    const Bytes time = PngChunk("tIME", {7, 234, 12, 18, 1, 2, 3});
    const Bytes unknownAncillary = PngChunk("gwXy", {9});
    const Bytes unknownCritical = PngChunk("GWXY", {9});
    const Bytes palette = PngChunk("PLTE", {1, 2, 3});
    const Bytes pixelChunks = join({PngChunk("tRNS", {0x80}), PngChunk("gAMA", {0, 1, 0x86, 0xA0}),
                                    PngChunk("sRGB", {0}), PngChunk("cHRM", Bytes(32, 1)), PngChunk("sBIT", {8}),
                                    PngChunk("bKGD", {0}), PngChunk("pHYs", Bytes(9, 2))});
    // A length of 40 where 3 bytes follow; a length over the format's 2^31 - 1.
    const Bytes cutShort = {0, 0, 0, 40, 't', 'E', 'X', 't', 'a', 'b', 'c'};
    const Bytes dataCutShort = {0, 0, 0, 40, 'I', 'D', 'A', 'T', 'a', 'b', 'c'};
    // A first length byte of 0x80 makes the length at least 2^31, so the kept stream stops being
    // walked there.
    const Bytes overLimit = {0x80, 0, 0, 0, 't', 'E', 'X', 't', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    return {
        {"only_what_makes_the_pixels",
         join({kSignature, kHeader, text, palette, compressedText, pixelChunks, profile, kData, internationalText, time,
               unknownAncillary, unknownCritical, kEnd}),
         join({kSignature, kHeader, palette, pixelChunks, kData, unknownCritical, kEnd})},
        {"nothing_to_leave_out", join({kSignature, kHeader, kData, kEnd}), join({kSignature, kHeader, kData, kEnd})},
        {"after_the_end_as_it_is", join({kSignature, kHeader, kData, kEnd, text, {1, 2}}),
         join({kSignature, kHeader, kData, kEnd, text, {1, 2}})},
        {"a_kept_chunk_cut_short", join({kSignature, kHeader, text, dataCutShort}),
         join({kSignature, kHeader, dataCutShort})},
        {"a_length_over_the_limit", join({kSignature, kHeader, text, overLimit}),
         join({kSignature, kHeader, overLimit})},
        {"a_left_out_chunk_cut_short", join({kSignature, kHeader, kData, cutShort}),
         join({kSignature, kHeader, kData})},
        {"a_chunk_header_cut_short", join({kSignature, kHeader, text, {0, 0, 0}}),
         join({kSignature, kHeader, {0, 0, 0}})},
        {"no_signature", join({{'P', 'N', 'G'}, kHeader, text}), join({{'P', 'N', 'G'}, kHeader, text})},
        {"empty", {}, {}},
    };
}

class PngChunkFilterTest : public ::testing::TestWithParam<FilterCase> {};

// The whole-stream function must give the same bytes as each case's FILTERED.
TEST_P(PngChunkFilterTest, PassesTheChunksThatMakeThePixels) {
    EXPECT_EQ(PngWithDecodedChunksOnly(GetParam().stream), GetParam().filtered);
}

// Read in pieces of every size, after seeks back to the start and forward,
// the stream is the same.
TEST_P(PngChunkFilterTest, ReadsTheSameInPiecesAndAfterSeeks) {
    const Bytes& stream = GetParam().stream;
    const Bytes& filtered = GetParam().filtered;
    // The filter pulls input through this callback, which copies up to OUT's size from OFFSET and
    // returns 0 at or past the end.
    PngChunkFilter filter([&stream](std::uint64_t offset, std::span<std::uint8_t> out) -> std::size_t {
        if (offset >= stream.size()) return 0;
        const std::size_t count = std::min<std::size_t>(out.size(), stream.size() - offset);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
        return count;
    });
    // Pieces of 1 to 13 bytes cross every chunk boundary at different points; seek(0) restarts the
    // stream before each size.
    for (std::size_t piece = 1; piece <= 13; ++piece) {
        filter.seek(0);
        Bytes read;
        Bytes buffer(piece);
        for (std::size_t got; (got = filter.read(buffer)) > 0;)
            read.insert(read.end(), buffer.begin(), buffer.begin() + got);
        EXPECT_EQ(read, filtered) << "pieces of " << piece;
        EXPECT_EQ(filter.tell(), filtered.size());
    }
    // Offsets count in the filtered stream, not the input; 9 is skipped where the filtered stream
    // is shorter than 9 bytes, as with the empty case.
    for (std::size_t at : {std::size_t{0}, std::size_t{9}, filtered.size() / 2, filtered.size()}) {
        if (at > filtered.size()) continue;
        filter.seek(at);
        EXPECT_EQ(filter.tell(), at);
        // The buffer is larger than anything left, so one read must return the whole rest.
        Bytes rest(filtered.size() + 8);
        rest.resize(filter.read(rest));
        EXPECT_EQ(rest, Bytes(filtered.begin() + static_cast<std::ptrdiff_t>(at), filtered.end())) << "from " << at;
    }
    // A seek past the end is allowed, and reading there returns nothing.
    filter.seek(filtered.size() + 100);
    Bytes past(4);
    EXPECT_EQ(filter.read(past), 0u);
}

INSTANTIATE_TEST_SUITE_P(Streams, PngChunkFilterTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw::platform::codecs

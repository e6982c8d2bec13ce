#include "glyphwright/editor/views/ImageReduction.hpp"

#include <algorithm>
#include <cstdint>

namespace gw::editor {

namespace {

// Two channels of a pixel per word, each in a 16-bit lane: the sums of up to
// 257 pixels fit, and a 16 by 16 block has 256.
constexpr std::uint32_t kLanes = 0x00ff00ffu;
constexpr int kMaxShift = 4;

bool averagesByteWise(QImage::Format format) {
    switch (format) {
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBA8888_Premultiplied:
        case QImage::Format_RGB32:
        case QImage::Format_RGBX8888:
            return true;
        default:
            return false;
    }
}

std::uint32_t averageOfLanes(std::uint32_t sum, std::uint32_t count) {
    const std::uint32_t low = ((sum & 0xffffu) + count / 2) / count;
    const std::uint32_t high = ((sum >> 16) + count / 2) / count;
    return low | (high << 16);
}

// A whole block of 2^(2 Shift) pixels: a rounded shift in every lane. The
// bits that the shift moves down from the upper lane land above bit 7 of the
// lower one and are masked off.
template <int Shift>
std::uint32_t averageOfFullBlock(std::uint32_t sum) {
    constexpr std::uint32_t half = (1u << (2 * Shift)) / 2;
    return ((sum + half * 0x00010001u) >> (2 * Shift)) & kLanes;
}

// Adds each pixel's two lane words to the sums of its column.
void addRow(const std::uint32_t* __restrict line, std::uint32_t* __restrict even, std::uint32_t* __restrict odd,
            int width) {
    for (int x = 0; x < width; ++x) {
        even[x] += line[x] & kLanes;
        odd[x] += (line[x] >> 8) & kLanes;
    }
}

template <int Shift>
QImage reduce(const QImage& source) {
    constexpr int factor = 1 << Shift;
    const int width = source.width();
    const int height = source.height();
    const int outWidth = (width + factor - 1) >> Shift;
    const int outHeight = (height + factor - 1) >> Shift;
    QImage out(outWidth, outHeight, source.format());
    if (out.isNull()) return out;
    // Column sums of one band of rows first (a straight pass the compiler
    // vectorises), then the sums of each block's columns.
    std::vector<std::uint32_t> evenColumns(static_cast<std::size_t>(width));
    std::vector<std::uint32_t> oddColumns(static_cast<std::size_t>(width));
    for (int outY = 0; outY < outHeight; ++outY) {
        std::fill(evenColumns.begin(), evenColumns.end(), 0u);
        std::fill(oddColumns.begin(), oddColumns.end(), 0u);
        const int top = outY << Shift;
        const int rows = std::min(factor, height - top);
        for (int y = top; y < top + rows; ++y)
            addRow(reinterpret_cast<const std::uint32_t*>(source.constScanLine(y)), evenColumns.data(),
                   oddColumns.data(), width);
        auto* outLine = reinterpret_cast<std::uint32_t*>(out.scanLine(outY));
        for (int outX = 0; outX < outWidth; ++outX) {
            const int left = outX << Shift;
            const int columns = std::min(factor, width - left);
            std::uint32_t even = 0;
            std::uint32_t odd = 0;
            for (int x = left; x < left + columns; ++x) {
                even += evenColumns[static_cast<std::size_t>(x)];
                odd += oddColumns[static_cast<std::size_t>(x)];
            }
            if (rows == factor && columns == factor) {
                outLine[outX] = averageOfFullBlock<Shift>(even) | (averageOfFullBlock<Shift>(odd) << 8);
            } else {
                const auto count = static_cast<std::uint32_t>(rows * columns);
                outLine[outX] = averageOfLanes(even, count) | (averageOfLanes(odd, count) << 8);
            }
        }
    }
    return out;
}

}  // namespace

QImage reduceByBlocks(const QImage& source, int shift) {
    if (source.isNull() || !averagesByteWise(source.format())) return {};
    switch (shift) {
        case 1:
            return reduce<1>(source);
        case 2:
            return reduce<2>(source);
        case 3:
            return reduce<3>(source);
        case 4:
            return reduce<4>(source);
        default:
            return {};
    }
}

const QImage& ReductionLevels::level(const QImage& image, int level) {
    if (image.cacheKey() != key_ || levels_.empty()) {
        levels_.assign(
            1, averagesByteWise(image.format()) ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        key_ = image.cacheKey();
    }
    if (levels_.front().isNull()) return levels_.front();
    level = std::max(level, 0);
    if (levels_.size() <= static_cast<std::size_t>(level)) levels_.resize(static_cast<std::size_t>(level) + 1);
    // From the largest reduction already made, at most 16 times at a step.
    int from = level;
    while (levels_[static_cast<std::size_t>(from)].isNull()) --from;
    while (from < level && !levels_[static_cast<std::size_t>(from)].isNull()) {
        const int step = std::min(level - from, kMaxShift);
        levels_[static_cast<std::size_t>(from + step)] = reduceByBlocks(levels_[static_cast<std::size_t>(from)], step);
        from += step;
    }
    return levels_[static_cast<std::size_t>(level)];
}

}  // namespace gw::editor

// Reduced images: block averages, the kept reductions of one image, and what
// a reduced image view shows.
#include <gtest/gtest.h>

#include <random>

#include "ViewTestSupport.hpp"
#include "glyphwright/editor/views/ImageReduction.hpp"
#include "glyphwright/editor/views/ScaledImageView.hpp"

namespace gw::editor {
namespace {

QImage premultipliedImage(int width, int height, std::initializer_list<QRgb> pixels) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    auto pixel = pixels.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, *pixel++);
    return image;
}

// Translucent noise, premultiplied, so every channel and rounding shows.
QImage noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qPremultiply(qRgba(int(random() & 255), int(random() & 255), int(random() & 255),
                                              int(random() & 255))));
    return image;
}

TEST(ReduceByBlocks, AveragesWholeBlocksAndWhatTheEdgeBlocksHold) {
    // 3 by 3 halved: one whole block, two edge blocks of two pixels, a corner of one.
    const QImage source = premultipliedImage(3, 3,
                                             {
                                                 qRgba(10, 0, 100, 200),
                                                 qRgba(11, 1, 101, 201),
                                                 qRgba(40, 2, 9, 50),
                                                 qRgba(10, 2, 100, 200),
                                                 qRgba(11, 4, 103, 203),
                                                 qRgba(41, 3, 9, 51),
                                                 qRgba(7, 7, 7, 7),
                                                 qRgba(8, 8, 8, 9),
                                                 qRgba(1, 2, 3, 4),
                                             });
    const QImage reduced = reduceByBlocks(source, 1);
    ASSERT_EQ(reduced.size(), QSize(2, 2));
    EXPECT_EQ(reduced.format(), source.format());
    // (10+11+10+11)/4 = 10.5 rounds up; (0+1+2+4)/4 = 1.75; (100+101+100+103)/4 = 101; (200+201+200+203)/4 = 201.
    EXPECT_EQ(reduced.pixel(0, 0), qRgba(11, 2, 101, 201));
    // (40+41)/2 = 40.5, (2+3)/2 = 2.5, 9, (50+51)/2 = 50.5.
    EXPECT_EQ(reduced.pixel(1, 0), qRgba(41, 3, 9, 51));
    // (7+8)/2 = 7.5, 7.5, 7.5, (7+9)/2 = 8.
    EXPECT_EQ(reduced.pixel(0, 1), qRgba(8, 8, 8, 8));
    EXPECT_EQ(reduced.pixel(1, 1), qRgba(1, 2, 3, 4));
}

TEST(ReduceByBlocks, FullWhiteBlocksOfEveryFactorStayWhite) {
    // The largest sums: a lane that overflowed or leaked into its neighbour shows.
    for (int shift = 1; shift <= 4; ++shift) {
        QImage white(1 << shift, (1 << shift) + 1, QImage::Format_ARGB32_Premultiplied);
        white.fill(0xffffffffu);
        const QImage reduced = reduceByBlocks(white, shift);
        ASSERT_EQ(reduced.size(), QSize(1, 2)) << shift;
        EXPECT_EQ(reduced.pixel(0, 0), 0xffffffffu) << shift;
        EXPECT_EQ(reduced.pixel(0, 1), 0xffffffffu) << shift;
    }
}

TEST(ReduceByBlocks, LooksLikeSmoothScalingAtPowersOfTwo) {
    const QImage source = noise(96, 80, 7);
    for (int shift = 1; shift <= 4; ++shift) {
        const QImage reduced = reduceByBlocks(source, shift);
        const QImage smooth = source.scaled(reduced.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(reduced.format());
        ASSERT_EQ(reduced.size(), QSize(96 >> shift, 80 >> shift));
        for (int y = 0; y < reduced.height(); ++y)
            for (int x = 0; x < reduced.width(); ++x)
                ASSERT_TRUE(
                    test::sameColor(QColor::fromRgba(reduced.pixel(x, y)), QColor::fromRgba(smooth.pixel(x, y)), 1))
                    << shift << " at " << x << "," << y;
    }
}

TEST(ReduceByBlocks, RefusesWhatItCannotAverage) {
    EXPECT_TRUE(reduceByBlocks(QImage(), 1).isNull());
    EXPECT_TRUE(reduceByBlocks(noise(4, 4, 1), 0).isNull());
    EXPECT_TRUE(reduceByBlocks(noise(4, 4, 1), 5).isNull());
    // Straight alpha would average colours that are not there.
    EXPECT_TRUE(reduceByBlocks(QImage(4, 4, QImage::Format_ARGB32), 1).isNull());
}

TEST(ReductionLevels, EachLevelIsTheBlockAverageOfItsPowerOfTwo) {
    const QImage source = noise(70, 40, 3);
    ReductionLevels levels;
    EXPECT_EQ(levels.level(source, 0), source);
    EXPECT_EQ(levels.level(source, 3), reduceByBlocks(source, 3));
    // Made from the largest level kept: 5 from 3.
    EXPECT_EQ(levels.level(source, 5), reduceByBlocks(reduceByBlocks(source, 3), 2));
    EXPECT_EQ(levels.level(source, 5).size(), QSize(3, 2));
    // Past 16 it takes two steps: 16, then 2 more.
    ReductionLevels fresh;
    EXPECT_EQ(fresh.level(source, 5), reduceByBlocks(reduceByBlocks(source, 4), 1));
    EXPECT_TRUE(levels.level(QImage(), 2).isNull());
}

TEST(ReductionLevels, ANewImageOfTheSameSizeIsReducedAgain) {
    QImage first(16, 16, QImage::Format_ARGB32_Premultiplied);
    first.fill(qRgba(255, 0, 0, 255));
    ReductionLevels levels;
    EXPECT_EQ(levels.level(first, 2).pixel(1, 1), qRgba(255, 0, 0, 255));
    QImage second = first.copy();
    second.fill(qRgba(0, 0, 255, 255));
    EXPECT_EQ(levels.level(second, 2).pixel(1, 1), qRgba(0, 0, 255, 255));
    // Painting into the kept image changes its key too.
    first.fill(qRgba(0, 255, 0, 255));
    EXPECT_EQ(levels.level(first, 2).pixel(1, 1), qRgba(0, 255, 0, 255));
}

TEST(ReductionLevels, StraightAlphaIsPremultipliedBeforeAveraging) {
    // Opaque red beside a fully transparent green: the average has no green.
    QImage straight(2, 1, QImage::Format_ARGB32);
    straight.setPixel(0, 0, qRgba(255, 0, 0, 255));
    straight.setPixel(1, 0, qRgba(0, 255, 0, 0));
    ReductionLevels levels;
    const QImage& halved = levels.level(straight, 1);
    ASSERT_EQ(halved.size(), QSize(1, 1));
    EXPECT_EQ(halved.pixel(0, 0), qRgba(128, 0, 0, 128));
}

// A reduced image view alone, as the capture area's layer view draws.
class ReducedView : public ::testing::Test {
protected:
    ScaledImageView view;

    QImage showAt(const QImage& image, double zoom) {
        view.setImage(image);
        view.setScale(QSizeF(zoom, zoom));
        view.setFrameSize(QSizeF(image.width() * zoom, image.height() * zoom));
        return test::renderView(view);
    }
};

TEST_F(ReducedView, AtAPowerOfTwoEachScreenPixelIsItsBlockAverage) {
    const QImage layer = noise(64, 48, 11);
    QImage opaque = layer.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // 1/8 after 1/2 is made from the halved image: averages of averages, rounded twice.
    for (const int shift : {1, 3}) {
        const QImage shown = showAt(opaque, 1.0 / (1 << shift));
        const QImage expected = reduceByBlocks(opaque, shift);
        ASSERT_EQ(shown.size(), expected.size()) << shift;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_TRUE(test::sameColor(shown.pixel(x, y), expected.pixel(x, y), 1))
                    << shift << " at " << x << "," << y;
    }
    // A new layer of the same size at the same zoom shows the new pixels.
    opaque.fill(qRgb(0, 128, 0));
    EXPECT_EQ(showAt(opaque, 0.125).pixel(3, 3), qRgb(0, 128, 0));
}

TEST_F(ReducedView, BetweenPowersOfTwoTheRestIsSmoothedWithinTheFrame) {
    // Red left half, blue right half, shown at 3/16: averaged by 4, then drawn at 3/4.
    QImage halves(64, 64, QImage::Format_ARGB32_Premultiplied);
    halves.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) halves.setPixel(x, y, qRgb(255, 0, 0));
    const QImage shown = showAt(halves, 3.0 / 16.0);
    ASSERT_EQ(shown.size(), QSize(12, 12));
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(shown.pixel(0, y), qRgb(255, 0, 0)) << y;
        EXPECT_EQ(shown.pixel(4, y), qRgb(255, 0, 0)) << y;
        EXPECT_EQ(shown.pixel(7, y), qRgb(0, 0, 255)) << y;
        EXPECT_EQ(shown.pixel(11, y), qRgb(0, 0, 255)) << y;
    }
}

}  // namespace
}  // namespace gw::editor

// One paint of the capture area (the scroll area's visible part: layer image,
// slot overlay and marquee) for a 4096 by 4096 layer with the sample
// document's slots on it, at every zoom (goal: at most 8 ms on one core), and
// the first paint of a new layer at 1/8 (16 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <memory>

#include "SampleDocument.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"

namespace gw::editor::bench {
namespace {

constexpr int kLayerSide = 4096;
constexpr QSize kVisible(1024, 768);

QImage bigLayer() {
    QImage image(kLayerSide, kLayerSide, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < kLayerSide; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < kLayerSide; ++x)
            line[x] = qRgba((x * 7) & 0xff, (y * 5) & 0xff, ((x ^ y) >> 3) & 0xff, 0xff);
    }
    return image;
}

// The capture area's views nested as the window nests them.
struct CaptureArea {
    explicit CaptureArea(float scale) {
        makeSampleDocument(state, sampleLayer());
        scroll.resize(kVisible);
        scroll.setWidgetResizable(false);
        background = new BQBackgroundView;
        scroll.setWidget(background);
        image = new BQLayerImageView(background);
        resourceView = new BQLayerResourceView(image);
        marqueeView = new BQMarqueeView(image);
        resourceView->setResourceContentArray(
            std::shared_ptr<BQResourceContentArray>(std::shared_ptr<void>(), &state.resourceContentArray));
        resourceView->setOverlayColor(QColor(0, 0, 0));
        resourceView->setOverlayOpacity(0.5f);
        marqueeView->setOverlayColor(QColor(0, 0, 0));
        marqueeView->setOverlayOpacity(0.5f);
        marqueeView->setSelectionColor(QColor(50, 115, 255));
        marqueeView->setMarquee(QRectF(16, 16, 512, 512));
        marqueeView->setShowFrame(true);
        background->setBackgroundColor(QColor(153, 153, 153));

        image->setImage(bigLayer());
        const QSizeF layer(kLayerSide, kLayerSide);
        image->setScale(QSizeF(scale, scale));
        image->setFrameSize(layer * scale);
        resourceView->setFrameSize(layer);
        marqueeView->setFrameSize(layer);
        background->resizeWithOldSuperviewSize();
        scroll.show();
        target = QImage(scroll.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    void paint() {
        QPainter painter(&target);
        scroll.viewport()->render(&painter);
    }

    ControllerState state;
    QScrollArea scroll;
    BQBackgroundView* background;
    BQLayerImageView* image;
    BQLayerResourceView* resourceView;
    BQMarqueeView* marqueeView;
    QImage target;
};

void BM_PaintCaptureArea(benchmark::State& benchState) {
    const float scale = benchState.range(0) > 0 ? float(benchState.range(0)) : 1.0f / float(-benchState.range(0));
    CaptureArea area(scale);
    area.paint();  // the first paint reduces the layer
    for (auto _ : benchState) area.paint();
}
// Every zoom the commands reach (goal: at most 8 ms).
BENCHMARK(BM_PaintCaptureArea)
    ->Arg(-32)
    ->Arg(-16)
    ->Arg(-8)
    ->Arg(-4)
    ->Arg(-2)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->ArgNames({"scale"})
    ->Unit(benchmark::kMillisecond);

// The first paint after a zoom change (here between 1/4 and 1/8, or 8x and 4x).
void BM_PaintCaptureAreaAfterZoom(benchmark::State& benchState) {
    const float scale = benchState.range(0) > 0 ? float(benchState.range(0)) : 1.0f / float(-benchState.range(0));
    CaptureArea area(scale);
    for (auto _ : benchState) {
        benchState.PauseTiming();
        area.image->setScale(QSizeF(scale * 2, scale * 2));
        area.paint();
        area.image->setScale(QSizeF(scale, scale));
        benchState.ResumeTiming();
        area.paint();
    }
}
BENCHMARK(BM_PaintCaptureAreaAfterZoom)->Arg(-8)->Arg(4)->ArgNames({"scale"})->Unit(benchmark::kMillisecond);

// The first paint of a new layer at 1/8: nothing of the earlier layer can be
// reused (two layers take turns).
void BM_PaintCaptureAreaNewLayer(benchmark::State& benchState) {
    CaptureArea area(1.0f / 8.0f);
    const QImage layers[2] = {area.image->image(), area.image->image().mirrored()};
    int turn = 0;
    for (auto _ : benchState) {
        area.image->setImage(layers[turn ^= 1]);
        area.paint();
    }
}
BENCHMARK(BM_PaintCaptureAreaNewLayer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gw::editor::bench

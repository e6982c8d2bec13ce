// One paint of the preview area (the scroll area's visible part: preview
// image, grid and crosshair) showing the sample's 512 by 512 icon with the
// grid at spacing 1, at every zoom from 1/32 to 32 (goal: at most 8 ms on one
// core).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <cstring>

#include "SampleDocument.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQCoordinatesView.hpp"
#include "glyphwright/editor/views/BQGridView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"

namespace gw::editor::bench {
namespace {

constexpr int kIconSide = 512;
constexpr int kIconLeft = 16, kIconTop = 16;  // where the sample keeps its 512 icon
constexpr QSize kVisible(1024, 768);

QImage sampleIcon() {
    const SampleLayer& layer = sampleLayer();
    QImage icon(kIconSide, kIconSide, QImage::Format_RGBA8888);
    for (int y = 0; y < kIconSide; ++y)
        std::memcpy(icon.scanLine(y), layer.rgba.data() + (std::size_t(y + kIconTop) * layer.width + kIconLeft) * 4,
                    std::size_t(kIconSide) * 4);
    return icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The preview's views nested as the window nests them, with the default
// appearance: a black grid at a quarter opacity, a red crosshair at three quarters.
struct PreviewArea {
    PreviewArea() {
        scroll.resize(kVisible);
        scroll.setWidgetResizable(false);
        background = new BQBackgroundView;
        scroll.setWidget(background);
        preview = new BQResourceImageView(background);
        grid = new BQGridView(preview);
        coordinates = new BQCoordinatesView(preview);
        background->setBackgroundColor(QColor(153, 153, 153));
        grid->setGridColor(QColor(0, 0, 0));
        grid->setGridOpacity(0.25f);
        grid->setGridSpacing(1.0f);
        coordinates->setCoordinatesColor(QColor(255, 0, 0));
        coordinates->setCoordinatesOpacity(0.75f);
        coordinates->setCoordinatesRect(QRectF(0, 0, 0, 0));
        preview->setImage(sampleIcon());
        scroll.show();
        target = QImage(scroll.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    void zoomTo(double zoom) {
        preview->setScale(QSizeF(zoom, zoom));
        preview->setFrameSize(QSizeF(kIconSide * zoom, kIconSide * zoom));
        grid->setFrame(preview->bounds());
        coordinates->setFrame(preview->bounds());
        background->resizeWithOldSuperviewSize();
    }

    void paint() {
        QPainter painter(&target);
        scroll.viewport()->render(&painter);
    }

    QScrollArea scroll;
    BQBackgroundView* background;
    BQResourceImageView* preview;
    BQGridView* grid;
    BQCoordinatesView* coordinates;
    QImage target;
};

double zoomOf(const benchmark::State& benchState) {
    const auto arg = benchState.range(0);
    return arg > 0 ? double(arg) : 1.0 / double(-arg);
}

void zoomRange(benchmark::internal::Benchmark* b) {
    for (int arg : {-32, -16, -8, -4, -2, 1, 2, 4, 8, 16, 32}) b->Arg(arg);
    b->ArgNames({"zoom"})->Unit(benchmark::kMillisecond);
}

void BM_PaintPreviewGrid(benchmark::State& benchState) {
    PreviewArea area;
    area.zoomTo(zoomOf(benchState));
    area.paint();
    for (auto _ : benchState) area.paint();
}
BENCHMARK(BM_PaintPreviewGrid)->Apply(zoomRange);

// The first paint after a zoom change (from twice the zoom back to it, or from
// half of it at 32): nothing drawn at the other zoom can be reused.
void BM_PaintPreviewGridAfterZoom(benchmark::State& benchState) {
    const double zoom = zoomOf(benchState);
    const double other = zoom < 32.0 ? zoom * 2.0 : zoom / 2.0;
    PreviewArea area;
    for (auto _ : benchState) {
        benchState.PauseTiming();
        area.zoomTo(other);
        area.paint();
        area.zoomTo(zoom);
        benchState.ResumeTiming();
        area.paint();
    }
}
BENCHMARK(BM_PaintPreviewGridAfterZoom)->Apply(zoomRange);

}  // namespace
}  // namespace gw::editor::bench

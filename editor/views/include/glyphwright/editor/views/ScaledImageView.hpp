#pragma once

#include <QImage>

#include "glyphwright/editor/views/BQScalingView.hpp"
#include "glyphwright/editor/views/ImageReduction.hpp"

namespace gw::editor {

// An image shown one unit per image pixel in the view's own bounds, so the
// view's zoom magnifies it. Magnified (or at 1 on either axis) it is drawn
// without smoothing, so pixels stay sharp squares; reduced on both axes it is
// smoothed: averaged over whole blocks of pixels down to the nearest power of
// two at or above the zoom, the rest interpolated while drawing.
class ScaledImageView : public BQScalingView {
    Q_OBJECT
public:
    explicit ScaledImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void drawRect(QPainter& painter) override;

private:
    void drawReduced(QPainter& painter, const QSizeF& scale);

    QImage image_;
    ReductionLevels reductions_;
};

}  // namespace gw::editor

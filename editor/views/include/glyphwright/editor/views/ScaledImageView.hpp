#pragma once

#include <QImage>

#include "glyphwright/editor/views/BQScalingView.hpp"

namespace gw::editor {

// An image shown one unit per image pixel in the view's own bounds, so the
// view's zoom magnifies it. Magnified (or at 1 on either axis) it is drawn
// without smoothing, so pixels stay sharp squares; reduced on both axes it is
// smoothed.
class ScaledImageView : public BQScalingView {
    Q_OBJECT
public:
    explicit ScaledImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void drawRect(QPainter& painter) override;

private:
    // The shown part of the image reduced to its size on screen, kept while
    // the image, the part and the zoom stay the same.
    const QImage& reducedImage(const QRect& source, const QSizeF& scale);

    QImage image_;
    QImage reduced_;
    qint64 reducedKey_ = 0;
    QRect reducedSource_;
};

}  // namespace gw::editor

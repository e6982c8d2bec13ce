#pragma once

#include <QColor>
#include <QPointer>

#include "glyphwright/editor/views/BQScalingView.hpp"

namespace gw::editor {

// Document view of the capture and preview scroll areas: paints the
// background colour, grows to fill the visible area and keeps its subviews
// centred on whole units.
class BQBackgroundView : public BQScalingView {
    Q_OBJECT
    // Named as the settings bindings name them.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit BQBackgroundView(QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return backgroundColor_; }

    // Grows to the superview's visible size or the union of the subviews'
    // frames, whichever is larger per axis, and centres every subview. Runs by
    // itself whenever the superview (a scroll area's viewport) is resized; the
    // caller runs it after changing a subview's frame (a zoom).
    void resizeWithOldSuperviewSize(const QSizeF& ignored = {});

    // Size of the superview's visible area (a scroll area's viewport).
    QSizeF visibleSize() const;

protected:
    void drawRect(QPainter& painter) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchSuperview();

    QColor backgroundColor_{Qt::white};
    QPointer<QWidget> watchedSuperview_;
};

}  // namespace gw::editor

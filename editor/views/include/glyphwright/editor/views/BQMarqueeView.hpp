#pragma once

#include <QPointF>
#include <QRectF>
#include <string_view>

#include "glyphwright/editor/views/BQScalingView.hpp"
#include "glyphwright/editor/views/TranslucentColor.hpp"

namespace gw::editor {

// Posted through the default notification centre with no object, synchronously;
// observers read lastMousePoint(), marquee() and origin() from the view.
inline constexpr std::string_view BQMarqueeView_MarqueeClickedInside = "BQMarqueeView_MarqueeClickedInside";
inline constexpr std::string_view BQMarqueeView_MarqueeClickedOutside = "BQMarqueeView_MarqueeClickedOutside";
inline constexpr std::string_view BQMarqueeView_MarqueeMoved = "BQMarqueeView_MarqueeMoved";
inline constexpr std::string_view BQMarqueeView_OriginMoved = "BQMarqueeView_OriginMoved";

// Top layer of the capture area, in layer pixels (y down). In marquee mode it
// dims everything outside the marquee and a drag moves the marquee; in
// stepping mode it only frames the marquee and a drag moves the preset origin.
// It knows nothing of slots: the window controller answers its notifications.
class BQMarqueeView : public BQScalingView {
    Q_OBJECT
    // Named as the settings bindings name them.
    Q_PROPERTY(QColor overlayColor READ overlayColor WRITE setOverlayColor)
    Q_PROPERTY(float overlayOpacity READ overlayOpacity WRITE setOverlayOpacity)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor)
    Q_PROPERTY(bool showMarquee READ showMarquee WRITE setShowMarquee)
    Q_PROPERTY(bool showFrame READ showFrame WRITE setShowFrame)
public:
    explicit BQMarqueeView(QWidget* parent = nullptr);

    void setOrigin(const QPointF& origin) { originPoint_ = origin; }
    QPointF origin() const { return originPoint_; }
    // Relative to the origin.
    void setMarquee(const QRectF& marquee) { marqueeRect_ = marquee; }
    QRectF marquee() const { return marqueeRect_; }
    void setShowMarquee(bool show);
    bool showMarquee() const { return showMarquee_; }
    void setShowFrame(bool show) { showFrame_ = show; }
    bool showFrame() const { return showFrame_; }

    // Keeps the current opacity.
    void setOverlayColor(const QColor& color);
    // The colour without its opacity; invalid when none is set.
    QColor overlayColor() const { return overlayColor_.opaqueColor(); }
    void setOverlayOpacity(float opacity);
    float overlayOpacity() const { return overlayColor_.opacity(); }
    void setSelectionColor(const QColor& color);
    QColor selectionColor() const { return selectionColor_; }

    // The whole layer pixel of the last press or drag step.
    QPointF lastMousePoint() const { return lastMousePoint_; }
    bool isDragging() const { return isDragging_; }

    // The marquee where it is drawn and tested: moved by the origin.
    QRectF drawnMarquee() const { return marqueeRect_.translated(originPoint_); }

protected:
    void drawRect(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void mouseDown(const QPointF& pixel);
    void mouseDragged(const QPointF& pixel);
    void mouseUp();

    QPointF originPoint_;
    QRectF marqueeRect_;
    bool showMarquee_ = true;
    bool showFrame_ = false;
    TranslucentColor overlayColor_;
    QColor selectionColor_;
    QPointF lastMousePoint_;
    bool isDragging_ = false;
};

}  // namespace gw::editor

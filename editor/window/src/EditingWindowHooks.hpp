#pragma once
// The editing commands' view of the window: the resource table's selection,
// the capture area's marquee and slot overlay, the beep and the refresh calls
// of the controller.

#include <QRectF>

#include "glyphwright/editor/core/EditingHooks.hpp"

namespace gw::editor {

class MainController;

class EditingWindowHooks final : public EditingHooks {
public:
    explicit EditingWindowHooks(MainController& controller) : controller_(controller) {}

    std::int32_t selectedRow() const override;
    std::int32_t selectedResourceColumn() const override;
    void setSelectedResourceColumn(std::int32_t resourceColumn) override;

    bool showsMarquee() const override;
    void setShowMarquee(bool show) override;
    platform::Rect marquee() const override;
    void setMarquee(const platform::Rect& marquee, bool showFrame) override;
    platform::Point marqueeOrigin() const override;
    platform::Point lastMousePoint() const override;
    void scrollCaptureRectToVisible(const platform::Rect& rect) override;
    void redisplayCaptureOverlays() override;

    void beep() override;
    void refreshMarqueeView() override;
    void refreshInspector() override;

private:
    MainController& controller_;
};

// Layer rectangles as the views take them, and back.
QRectF toQRectF(const platform::Rect& rect);
platform::Rect toRect(const QRectF& rect);

}  // namespace gw::editor

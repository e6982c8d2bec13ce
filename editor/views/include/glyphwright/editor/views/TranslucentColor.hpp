#pragma once

#include <QColor>
#include <optional>

namespace gw::editor {

// A view colour whose alpha is the view's opacity. The colour and the opacity
// are bound separately (colour first), so a new colour keeps the opacity set
// before it, and an opacity set while no colour exists is lost.
class TranslucentColor {
public:
    // Stores the colour with the alpha of the colour stored before (0 with none).
    void setColorKeepingOpacity(const QColor& color);
    // Replaces the alpha of the stored colour; with no colour it stays none.
    void setOpacity(float opacity);

    bool hasColor() const { return color_.has_value(); }
    // The stored colour with its opacity; invalid QColor when none.
    QColor color() const;
    // The stored colour with alpha 1; invalid QColor when none.
    QColor opaqueColor() const;
    // The stored alpha, 0 when none.
    float opacity() const;

private:
    // Kept apart so the opacity reads back exactly as it was set.
    std::optional<QColor> color_;  // opaque
    float opacity_ = 0.0f;
};

}  // namespace gw::editor

/*
 * Stores a colour's hue opaquely and its opacity apart, recombining them in color(), so a new
 * colour keeps the chosen opacity.
 */
#include "glyphwright/editor/views/TranslucentColor.hpp"

#include <algorithm>

namespace gw::editor {

void TranslucentColor::setColorKeepingOpacity(const QColor& color) {
    // An invalid colour clears both parts, leaving opacity zero.
    if (!color.isValid()) {
        color_.reset();
        opacity_ = 0.0f;
        return;
    }
    QColor opaque = color;
    opaque.setAlphaF(1.0f);
    color_ = opaque;
}

void TranslucentColor::setOpacity(float opacity) {
    // Without a colour the opacity is ignored, not remembered.
    if (!color_) return;
    // NaN and values below 0 count as fully transparent.
    opacity_ = opacity >= 0.0f ? std::min(opacity, 1.0f) : 0.0f;
}

QColor TranslucentColor::color() const {
    if (!color_) return QColor();
    QColor translucent = *color_;
    translucent.setAlphaF(opacity_);
    return translucent;
}

QColor TranslucentColor::opaqueColor() const { return color_ ? *color_ : QColor(); }

float TranslucentColor::opacity() const { return color_ ? opacity_ : 0.0f; }

}  // namespace gw::editor

#include "glyphwright/editor/views/TranslucentColor.hpp"

#include <algorithm>

namespace gw::editor {

void TranslucentColor::setColorKeepingOpacity(const QColor& color)
{
    const float keptAlpha = opacity();
    if (!color.isValid()) {
        color_.reset();
        return;
    }
    QColor stored = color;
    stored.setAlphaF(keptAlpha);
    color_ = stored;
}

void TranslucentColor::setOpacity(float opacity)
{
    if (!color_)
        return;
    // NaN and values below 0 count as fully transparent.
    color_->setAlphaF(opacity >= 0.0f ? std::min(opacity, 1.0f) : 0.0f);
}

QColor TranslucentColor::color() const
{
    return color_ ? *color_ : QColor();
}

QColor TranslucentColor::opaqueColor() const
{
    if (!color_)
        return QColor();
    QColor opaque = *color_;
    opaque.setAlphaF(1.0f);
    return opaque;
}

float TranslucentColor::opacity() const
{
    return color_ ? static_cast<float>(color_->alphaF()) : 0.0f;
}

}  // namespace gw::editor

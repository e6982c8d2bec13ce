/*
 * A ScaledImageView whose pointer enter and leave handlers are overridden to do nothing.
 */
#include "glyphwright/editor/views/BQResourceImageView.hpp"

namespace gw::editor {

BQResourceImageView::BQResourceImageView(QWidget* parent) : ScaledImageView(parent) {}

void BQResourceImageView::enterEvent(QEnterEvent*) {}

void BQResourceImageView::leaveEvent(QEvent*) {}

}  // namespace gw::editor

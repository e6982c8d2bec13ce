#pragma once

#include "glyphwright/editor/views/ScaledImageView.hpp"

namespace gw::editor {

// The preview image of the selected slot, zoomed with setScale(); the grid
// and coordinates views are its subviews.
class BQResourceImageView : public ScaledImageView {
    Q_OBJECT
public:
    explicit BQResourceImageView(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace gw::editor

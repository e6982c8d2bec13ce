#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace gw::editor {

// An image that behaves as a button: a press sends its action once, and the
// pointer turns into a pointing hand over it. The window layout sets the
// action, with its target bound into it.
class BQClickableImageView : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(BQClickableImageView& sender)>;

    explicit BQClickableImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    Action action_;
};

}  // namespace gw::editor

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class QMimeData;

namespace gw::viewer {

inline constexpr const char* kIconImageViewUpdate = "IconImageViewUpdate";
inline constexpr const char* kIconImageViewUpdateFilename = "IconImageViewUpdateFilename";

// The preview: the image at its actual size, centred, over a rounded
// rectangle in the background colour. A dropped file is announced through
// the notification "IconImageViewUpdate".
class IconImageView : public QWidget {
    Q_OBJECT

public:
    explicit IconImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setBackgroundColor(const QColor& color);
    const QColor& backgroundColor() const { return bgColor_; }

    // Copy when the drag carries file names, else no operation.
    Qt::DropAction draggingEntered(const QMimeData* data) const;
    // Posts the first file name; false when the drop carries none.
    bool performDragOperation(const QMimeData* data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage image_;
    QColor bgColor_{Qt::white};
};

}  // namespace gw::viewer

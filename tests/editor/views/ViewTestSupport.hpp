#pragma once

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

namespace gw::editor::test {

// Renders the widget and its subviews over a canvas of the given colour.
QImage renderView(QWidget& view, const QColor& canvas = Qt::white);

// Sends a synthesized mouse event at a widget-pixel position.
void sendMouse(QWidget& view, QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons);
void press(QWidget& view, QPointF position, Qt::MouseButton button = Qt::LeftButton);
void drag(QWidget& view, QPointF position, Qt::MouseButtons buttons = Qt::LeftButton);
void release(QWidget& view, QPointF position, Qt::MouseButton button = Qt::LeftButton);
void hover(QWidget& view, QPointF position);

// Colour comparison with a small tolerance for blending round-off.
bool sameColor(QColor actual, QColor expected, int tolerance = 2);
std::string describe(QColor color);

}  // namespace gw::editor::test

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace gw::editor::test {

// Records the names posted on the default notification centre, each with a
// snapshot of the state observers would read at that moment.
class NotificationRecorder {
public:
    NotificationRecorder(std::vector<std::string> names, std::function<std::string()> snapshot = {});
    ~NotificationRecorder();
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    // "name" or "name snapshot", in posting order.
    std::vector<std::string> posted;
    // Runs inside the observer, after recording, as a controller would.
    std::function<void(const std::string& name)> onPost;
};

std::string text(QPointF point);
std::string text(QRectF rect);

// One settings binding as the window controller makes it: a view property set
// by name.
struct BoundProperty {
    QObject* view;
    const char* name;
    QVariant value;
};
// Sets each property by name and expects it to be a declared one (setting an
// undeclared name only adds a dynamic property that does nothing) that reads
// back the value.
void expectPropertiesByName(std::initializer_list<BoundProperty> properties);

}  // namespace gw::editor::test

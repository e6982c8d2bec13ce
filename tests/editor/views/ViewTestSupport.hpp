#pragma once

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace gw::editor::test {

// Renders the widget and its subviews over a canvas of the given colour.
QImage renderView(QWidget& view, const QColor& canvas = Qt::white);

// Sends a synthesized mouse event at a widget-pixel position.
void sendMouse(QWidget& view, QEvent::Type type, QPointF position, Qt::MouseButton button,
               Qt::MouseButtons buttons);
void press(QWidget& view, QPointF position, Qt::MouseButton button = Qt::LeftButton);
void drag(QWidget& view, QPointF position, Qt::MouseButtons buttons = Qt::LeftButton);
void release(QWidget& view, QPointF position, Qt::MouseButton button = Qt::LeftButton);
void hover(QWidget& view, QPointF position);

// Colour comparison with a small tolerance for blending round-off.
bool sameColor(QColor actual, QColor expected, int tolerance = 2);
std::string describe(QColor color);

}  // namespace gw::editor::test

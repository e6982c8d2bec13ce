/*
 * Shared helpers for the view tests. A global GoogleTest environment creates a QApplication on the
 * offscreen platform when none exists yet. renderView paints a widget over a chosen canvas colour,
 * and the mouse helpers send synthetic events straight to a widget. NotificationRecorder logs the
 * names of posted notifications. There are also colour comparison and description, short text
 * forms of points and rectangles, and a setter-then-getter check for properties by name.
 */
#include "ViewTestSupport.hpp"

#include <QApplication>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace gw::editor::test {

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QApplication::instance() == nullptr) {
            // An overwrite flag of 0 keeps any platform already chosen in the environment.
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            app_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }
    void TearDown() override { app_.reset(); }

private:
    // These are members because QApplication requires argc and argv to stay valid for its whole
    // lifetime.
    int argc_ = 1;
    char name_[16] = "views_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation; GoogleTest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

QImage renderView(QWidget& view, const QColor& canvas) {
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(canvas);
    // Only DrawChildren is passed, without DrawWindowBackground, so wherever the widget paints
    // nothing the canvas colour remains, which lets tests spot empty areas.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void sendMouse(QWidget& view, QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // The global position comes from the widget's own mapping, and the event is delivered
    // synchronously to the widget, with no window involved.
    QMouseEvent event(type, position, view.mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void press(QWidget& view, QPointF position, Qt::MouseButton button) {
    // A press reports its button as held; a release reports nothing held.
    sendMouse(view, QEvent::MouseButtonPress, position, button, button);
}

void drag(QWidget& view, QPointF position, Qt::MouseButtons buttons) {
    sendMouse(view, QEvent::MouseMove, position, Qt::NoButton, buttons);
}

void release(QWidget& view, QPointF position, Qt::MouseButton button) {
    sendMouse(view, QEvent::MouseButtonRelease, position, button, Qt::NoButton);
}

void hover(QWidget& view, QPointF position) {
    sendMouse(view, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
}

bool sameColor(QColor actual, QColor expected, int tolerance) {
    // Every channel, alpha included, must lie within the tolerance inclusive.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

std::string describe(QColor color) {
    return "rgba(" + std::to_string(color.red()) + "," + std::to_string(color.green()) + "," +
           std::to_string(color.blue()) + "," + std::to_string(color.alpha()) + ")";
}

}  // namespace gw::editor::test

#include "glyphwright/platform/notification_center.hpp"

namespace gw::editor::test {

NotificationRecorder::NotificationRecorder(std::vector<std::string> names, std::function<std::string()> snapshot) {
    for (const std::string& name : names) {
        // One observer registration per name, all under this. With a snapshot, its text is
        // appended after a space; onPost, when set, hears each name.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, name, nullptr, [this, snapshot](const platform::Notification& notification) {
                posted.push_back(snapshot ? notification.name + " " + snapshot() : notification.name);
                if (onPost) onPost(notification.name);
            });
    }
}

NotificationRecorder::~NotificationRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

namespace {
std::string number(double value) {
    // std::to_string gives six decimals, which are trimmed: "2.500000" becomes "2.5", and
    // "3.000000" becomes "3." and then "3".
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

std::string text(QPointF point) { return "(" + number(point.x()) + "," + number(point.y()) + ")"; }

std::string text(QRectF rect) {
    return "(" + number(rect.x()) + "," + number(rect.y()) + "," + number(rect.width()) + "," + number(rect.height()) +
           ")";
}

void expectPropertiesByName(std::initializer_list<BoundProperty> properties) {
    for (const BoundProperty& p : properties) {
        // setProperty returns true only for a property the object declares, and the value read
        // back must equal the value that was set.
        EXPECT_TRUE(p.view->setProperty(p.name, p.value)) << p.name;
        EXPECT_EQ(p.view->property(p.name), p.value) << p.name;
    }
}

}  // namespace gw::editor::test

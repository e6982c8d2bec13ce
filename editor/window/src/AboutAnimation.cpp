#include "AboutAnimation.hpp"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <array>

namespace gw::editor {
namespace {

// Where the image walks and how the window shakes.
constexpr int kWalkEndX = 476;
constexpr int kWalkStepX = 6;
constexpr int kWalkStepUp = 4;
constexpr int kShakeTicks = 15;
constexpr int kWalkInterval = 10;   // milliseconds
constexpr int kShakeInterval = 50;  // milliseconds
// The image's resting place, left of the sheet, in the sheet's upward
// coordinates (origin at the bottom left, y growing upwards).
constexpr int kRestX = -128;
constexpr int kRestUpY = 325;

// Moves of the window per shake tick, in upward coordinates, for the tick
// count modulo 4.
constexpr std::array<std::array<int, 2>, 4> kShakeSteps{{{10, 10}, {-10, 10}, {10, -10}, {-10, -10}}};

constexpr const char* kMastheadImage = "MastheadAbout.tif";
constexpr const char* kWalkerImage = "Kaijuracon.tif";

QPixmap resourceImage(const std::filesystem::path& folder, const char* name) {
    return QPixmap::fromImage(QImage(QString::fromStdString((folder / name).string())));
}

// The sheet's upward y of a child's frame origin, from Qt's downward one.
int upwardY(const QWidget& child) {
    const QWidget* sheet = child.parentWidget();
    return sheet ? sheet->height() - child.y() - child.height() : -child.y();
}

void moveToUpward(QWidget& child, int x, int upY) {
    const QWidget* sheet = child.parentWidget();
    const int downY = sheet ? sheet->height() - upY - child.height() : -upY;
    child.move(x, downY);
}

}  // namespace

AboutAnimation::AboutAnimation(std::filesystem::path resourcePath, QLabel& masthead, QLabel& walker, QWidget& sheet,
                               QWidget& window, std::function<void()> roar)
    : resourcePath_(std::move(resourcePath)),
      masthead_(masthead),
      walker_(walker),
      sheet_(sheet),
      window_(window),
      roar_(std::move(roar)) {
    masthead_.setPixmap(resourceImage(resourcePath_, kMastheadImage));
    walker_.setPixmap(resourceImage(resourcePath_, kWalkerImage));
}

AboutAnimation::~AboutAnimation() = default;

void AboutAnimation::buonaPasqua() {
    if (roar_) roar_();
    masthead_.setPixmap(resourceImage(resourcePath_, kWalkerImage));
    runTicks(kWalkInterval, &AboutAnimation::destroyTokyo);
}

void AboutAnimation::destroyTokyo() {
    if (walker_.x() < kWalkEndX) {
        // Right and down: x + 6 and y - 4 upwards.
        moveToUpward(walker_, walker_.x() + kWalkStepX, upwardY(walker_) - kWalkStepUp);
        sheet_.update();
        return;
    }
    _shakeCount = 0;
    runTicks(kShakeInterval, &AboutAnimation::rattleAndRoll);
}

void AboutAnimation::rattleAndRoll() {
    if (_shakeCount > kShakeTicks) {
        stopKaijuraTimer();
        return;
    }
    ++_shakeCount;
    const auto& step = kShakeSteps[static_cast<std::size_t>(_shakeCount % 4)];
    // Upward on the screen is a smaller y in Qt's coordinates.
    window_.move(window_.x() + step[0], window_.y() - step[1]);
}

void AboutAnimation::ciaoConiglio() {
    masthead_.setPixmap(resourceImage(resourcePath_, kMastheadImage));
    moveToUpward(walker_, kRestX, kRestUpY);
    stopKaijuraTimer();
}

void AboutAnimation::runTicks(int interval, void (AboutAnimation::*tick)()) {
    stopKaijuraTimer();
    _kaijuraTimer = new QTimer(this);
    connect(_kaijuraTimer, &QTimer::timeout, this, tick);
    _kaijuraTimer->start(interval);
}

void AboutAnimation::stopKaijuraTimer() {
    if (!_kaijuraTimer) return;
    _kaijuraTimer->stop();
    // It may be the timer whose tick is running now.
    _kaijuraTimer->deleteLater();
    _kaijuraTimer = nullptr;
}

}  // namespace gw::editor

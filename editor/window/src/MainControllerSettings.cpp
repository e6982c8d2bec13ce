// Settings, the options panel, the about sheet with its hidden animation,
// the report refresh and the help topics.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <limits>

#include "glyphwright/editor/window/MainController.hpp"
#include "glyphwright/editor/window/SoundPlayer.hpp"
#include "glyphwright/platform/format.hpp"
#include "glyphwright/platform/strings_table.hpp"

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

constexpr const char* kWebHost = "https://glyphwright.org";

// Moves of the window per shake tick, in upward coordinates, for the tick
// count modulo 4.
constexpr std::array<std::array<int, 2>, 4> kShakeSteps{{{10, 10}, {-10, 10}, {10, -10}, {-10, -10}}};

std::uint32_t saveFileCount(const platform::Settings& settings) {
    const std::int64_t count = settings.value("SaveFileCount").toInt64();
    if (count < 0) return 0;
    return count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(count);
}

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

std::string MainController::webTopicAddress(std::int32_t topic) {
    static const std::array<std::string, 8> addresses{
        std::string(kWebHost) + "/software/glyphwright",
        std::string(kWebHost) + "/software/glyphwright_support",
        std::string(kWebHost) + "/home",
        std::string(kWebHost) + "/home/support/developer",
        "https://developer.apple.com/documentation/UserExperience/index.html",
        "https://msdn.microsoft.com/en-us/library/ms997636.aspx",
        "https://msdn.microsoft.com/en-us/library/aa511258.aspx",
        "https://msdn.microsoft.com/en-us/library/aa511280.aspx",
    };
    if (topic < 0 || topic >= static_cast<std::int32_t>(addresses.size())) return {};
    return addresses[static_cast<std::size_t>(topic)];
}

void MainController::showOptions() {
    settings_.save();
    optionsPanel->exec();
}

void MainController::acceptOptions() {
    settings_.save();
    optionsPanel->done(QDialog::Accepted);
    optionsPanel->hide();
    window->activateWindow();
    updateReports();
}

void MainController::cancelOptions() {
    settings_.revert();
    optionsPanel->done(QDialog::Rejected);
    optionsPanel->hide();
    window->activateWindow();
    // Images built with the discarded values are built again with the kept ones.
    updateResourceAll();
}

void MainController::showAbout() {
    const std::uint32_t count = saveFileCount(settings_);
    if (!optionKeyHeld()) {
        aboutCountTextField->setText(
            QString::fromStdString(platform::formatString(LocalizedString("AboutCount"), count)));
    } else {
        const double pixels = static_cast<double>(count) * 16384.0;
        const std::string text = QLocale().toString(pixels, 'f', 0).toStdString();
        aboutCountTextField->setText(
            QString::fromStdString(platform::formatString(LocalizedString("AboutPixels"), text)));
        buonaPasqua();
    }
    aboutPanel->open();
}

void MainController::acceptAbout() {
    aboutPanel->done(1);
    aboutPanel->hide();
    window->activateWindow();
    ciaoConiglio();
}

void MainController::updateReports() { refreshReport(); }

void MainController::openWebTopic() {
    const std::string address = webTopicAddress(settings_.intValue("InterfaceWebTopic", -1));
    if (!address.empty()) workspace_->openURL(address);
}

void MainController::buonaPasqua() {
    soundPlayer_->play(resourcePath_ / "groar.aiff");
    aboutImageView->setPixmap(resourceImage(resourcePath_, "Kaijuracon.tif"));
    stopKaijuraTimer();
    _kaijuraTimer = new QTimer(this);
    connect(_kaijuraTimer, &QTimer::timeout, this, &MainController::destroyTokyo);
    _kaijuraTimer->start(kWalkInterval);
}

void MainController::destroyTokyo() {
    if (kaijuraImageView->x() < kWalkEndX) {
        // Right and down: x + 6 and y - 4 upwards.
        moveToUpward(*kaijuraImageView, kaijuraImageView->x() + kWalkStepX, upwardY(*kaijuraImageView) - kWalkStepUp);
        aboutPanel->update();
        return;
    }
    stopKaijuraTimer();
    _shakeCount = 0;
    _kaijuraTimer = new QTimer(this);
    connect(_kaijuraTimer, &QTimer::timeout, this, &MainController::rattleAndRoll);
    _kaijuraTimer->start(kShakeInterval);
}

void MainController::rattleAndRoll() {
    if (_shakeCount > kShakeTicks) {
        stopKaijuraTimer();
        return;
    }
    ++_shakeCount;
    const auto& step = kShakeSteps[static_cast<std::size_t>(_shakeCount % 4)];
    // Upward on the screen is a smaller y in Qt's coordinates.
    window->move(window->x() + step[0], window->y() - step[1]);
}

void MainController::ciaoConiglio() {
    aboutImageView->setPixmap(resourceImage(resourcePath_, "MastheadAbout.tif"));
    moveToUpward(*kaijuraImageView, kRestX, kRestUpY);
    stopKaijuraTimer();
}

void MainController::loadAboutImages() {
    aboutImageView->setPixmap(resourceImage(resourcePath_, "MastheadAbout.tif"));
    kaijuraImageView->setPixmap(resourceImage(resourcePath_, "Kaijuracon.tif"));
}

void MainController::stopKaijuraTimer() {
    if (!_kaijuraTimer) return;
    _kaijuraTimer->stop();
    // It may be the timer whose tick is running now.
    _kaijuraTimer->deleteLater();
    _kaijuraTimer = nullptr;
}

}  // namespace gw::editor

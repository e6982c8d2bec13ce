#pragma once
// The about sheet's hidden animation, shown when the sheet opens with Alt
// held: a roar, the image walks across the sheet, then the window shakes.
// Each timer tick is one call, so tests drive it tick by tick.

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>

class QLabel;
class QTimer;
class QWidget;

namespace gw::editor {

class AboutAnimation : public QObject {
public:
    // masthead: the sheet's image; walker: the image that walks, a child of
    // sheet; window: what shakes; roar plays the sound at the start.
    AboutAnimation(std::filesystem::path resourcePath, QLabel& masthead, QLabel& walker, QWidget& sheet,
                   QWidget& window, std::function<void()> roar);
    ~AboutAnimation() override;

    // Starts the walk.
    void buonaPasqua();
    // A walk tick; past the end, starts the shaking.
    void destroyTokyo();
    // A shake tick; after the last, stops.
    void rattleAndRoll();
    // Puts the images back and stops at once.
    void ciaoConiglio();

    // The running timer (null when none) and the shake ticks so far.
    QTimer* kaijuraTimer() const { return _kaijuraTimer; }
    std::int32_t shakeCount() const { return _shakeCount; }

private:
    void runTicks(int interval, void (AboutAnimation::*tick)());
    void stopKaijuraTimer();

    std::filesystem::path resourcePath_;
    QLabel& masthead_;
    QLabel& walker_;
    QWidget& sheet_;
    QWidget& window_;
    std::function<void()> roar_;
    QTimer* _kaijuraTimer = nullptr;
    std::int32_t _shakeCount = 0;
};

}  // namespace gw::editor

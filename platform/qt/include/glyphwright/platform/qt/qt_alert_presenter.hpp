#pragma once
// Shows alerts as application-modal Qt message boxes.

#include <functional>
#include <memory>
#include <optional>

#include <QPixmap>

#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/bundle.hpp"

class QMessageBox;
class QPushButton;
class QWidget;

namespace gw::platform::qt {

class QtAlertPresenter : public AlertPresenter {
public:
    // parent: the window the box is centred on (may give null). resources: the
    // bundle whose Resources hold the product icon "Glyphwright.icns"; without
    // one, or when it lacks the icon, the alert's own icon path serves.
    explicit QtAlertPresenter(std::function<QWidget*()> parent = {}, std::optional<Bundle> resources = std::nullopt);

    // Needs a QApplication; without one the alert goes to the console log and answers 1.
    // When the box closes, the window that was active before it (else the
    // parent's window) is active again and has the keyboard focus.
    std::int32_t runModal(const Alert& alert) override;

    struct MessageBox {
        std::unique_ptr<QMessageBox> box;
        QPushButton* defaultButton = nullptr;
        QPushButton* alternateButton = nullptr;  // null without an alternate button
    };
    // Texts are shown as plain text, never as markup.
    static MessageBox makeMessageBox(const Alert& alert, QWidget* parent,
                                     const std::optional<Bundle>& resources = std::nullopt);
    // The icon the box shows: the largest image of the icon file, 64 pixels
    // a side; null when there is no file or it cannot be read.
    static QPixmap productIcon(const Alert& alert, const std::optional<Bundle>& resources);

private:
    std::function<QWidget*()> parent_;
    std::optional<Bundle> resources_;
};

}  // namespace gw::platform::qt

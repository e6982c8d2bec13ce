#pragma once
// Shows alerts as application-modal Qt message boxes.

#include <functional>
#include <memory>

#include "glyphwright/platform/alert.hpp"

class QMessageBox;
class QPushButton;
class QWidget;

namespace gw::platform::gui {

class QtAlertPresenter : public AlertPresenter {
public:
    // parent: the window the box is centred on (may give null).
    explicit QtAlertPresenter(std::function<QWidget*()> parent = {});

    // Needs a QApplication; without one the alert goes to the console log and answers 1.
    std::int32_t runModal(const Alert& alert) override;

    struct MessageBox {
        std::unique_ptr<QMessageBox> box;
        QPushButton* defaultButton = nullptr;
        QPushButton* alternateButton = nullptr;  // null without an alternate button
    };
    // Texts are shown as plain text, never as markup.
    static MessageBox makeMessageBox(const Alert& alert, QWidget* parent);

private:
    std::function<QWidget*()> parent_;
};

}  // namespace gw::platform::gui

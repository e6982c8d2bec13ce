/*
 * Builds and runs a Qt message box for an Alert. makeMessageBox sets plain-text labels, an icon
 * and one or two buttons. runModal runs the box modally and answers 0 when the alternate button
 * was clicked and 1 otherwise. Without a widget application it only logs the alert.
 */
#include "glyphwright/platform/gui/QtAlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#include "glyphwright/platform/console_log.hpp"

namespace gw::platform::gui {

namespace {

// Decodes as UTF-8 with an explicit length, so embedded NUL bytes are kept.
QString toQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QtAlertPresenter::QtAlertPresenter(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

QtAlertPresenter::MessageBox QtAlertPresenter::makeMessageBox(const Alert& alert, QWidget* parent) {
    MessageBox result;
    result.box = std::make_unique<QMessageBox>(parent);
    QMessageBox& box = *result.box;
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(toQString(alert.messageText));
    if (alert.informativeText) box.setInformativeText(toQString(*alert.informativeText));
    // setTextFormat reaches only the message label; the informative one would
    // otherwise read markup in a file name as rich text.
    for (auto* label : box.findChildren<QLabel*>())
        if (label->text() == box.informativeText() || label->text() == box.text()) label->setTextFormat(Qt::PlainText);
    QPixmap icon;
    if (alert.iconPath) icon.load(QString::fromStdString(alert.iconPath->string()));
    // A custom icon is used only if it loads, scaled to fit 64 by 64 with its aspect kept;
    // otherwise the warning icon is shown.
    if (!icon.isNull()) box.setIconPixmap(icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else box.setIcon(QMessageBox::Warning);
    result.defaultButton = box.addButton(toQString(alert.defaultButtonTitle), QMessageBox::AcceptRole);
    if (alert.alternateButtonTitle)
        result.alternateButton = box.addButton(toQString(*alert.alternateButtonTitle), QMessageBox::RejectRole);
    box.setDefaultButton(result.defaultButton);
    // Escape triggers the alternate button when there is one, so pressing Escape answers 0.
    box.setEscapeButton(result.alternateButton ? result.alternateButton : result.defaultButton);
    return result;
}

std::int32_t QtAlertPresenter::runModal(const Alert& alert) {
    // Only a QApplication can show widgets; a bare QCoreApplication, or none at all, takes the log
    // path.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        logFormat("ShowAlert: %@: %@", alert.messageText, alert.informativeText.value_or(std::string()));
        return 1;
    }
    auto messageBox = makeMessageBox(alert, parent_ ? parent_() : nullptr);
    messageBox.box->exec();
    const auto* clicked = messageBox.box->clickedButton();
    // With no recorded click the result is 1, the same as the default button.
    return clicked && clicked == messageBox.alternateButton ? 0 : 1;
}

}  // namespace gw::platform::gui

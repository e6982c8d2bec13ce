#include "glyphwright/platform/qt/qt_alert_presenter.hpp"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <algorithm>

#include "glyphwright/platform/console_log.hpp"

namespace gw::platform::qt {

namespace {

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr int kIconSide = 64;

// An icns file holds the icon at several sizes; the largest scales best.
QImage largestImage(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    QImage largest;
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        if (qint64{image.width()} * image.height() > qint64{largest.width()} * largest.height()) largest = image;
    }
    return largest;
}

// Without a window manager nobody hands the keys back when the box closes:
// the window that had them takes them again, with its own focus widget.
void restoreKeyboardFocus(QWidget* window) {
    if (!window || !window->isVisible()) return;
    window->activateWindow();
    QWidget* focus = window->focusWidget();
    (focus ? focus : window)->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

QtAlertPresenter::QtAlertPresenter(std::function<QWidget*()> parent, std::optional<Bundle> resources)
    : parent_(std::move(parent)), resources_(std::move(resources)) {}

QPixmap QtAlertPresenter::productIcon(const Alert& alert, const std::optional<Bundle>& resources) {
    std::optional<std::filesystem::path> file;
    if (resources) file = resources->pathForResource("Glyphwright", "icns");
    if (!file) file = alert.iconPath;
    if (!file) return {};
    const QImage image = largestImage(*file);
    if (image.isNull()) return {};
    return QPixmap::fromImage(image.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QtAlertPresenter::MessageBox QtAlertPresenter::makeMessageBox(const Alert& alert, QWidget* parent,
                                                              const std::optional<Bundle>& resources) {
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
    const QPixmap icon = productIcon(alert, resources);
    if (!icon.isNull()) box.setIconPixmap(icon);
    else box.setIcon(QMessageBox::Warning);
    // Return picks the default button; Escape and the close button pick only
    // the button that changes nothing. An alternate button that does change
    // something is no rejecting button, so the box never takes it for one.
    const bool alternateKeeps = alert.escapeChoice == 0;
    result.defaultButton = box.addButton(toQString(alert.defaultButtonTitle), QMessageBox::AcceptRole);
    if (alert.alternateButtonTitle) {
        result.alternateButton = box.addButton(toQString(*alert.alternateButtonTitle),
                                               alternateKeeps ? QMessageBox::RejectRole : QMessageBox::DestructiveRole);
    }
    box.setDefaultButton(result.defaultButton);
    if (alert.escapeChoice == 1) box.setEscapeButton(result.defaultButton);
    else if (alternateKeeps) box.setEscapeButton(result.alternateButton);
    return result;
}

std::int32_t QtAlertPresenter::runModal(const Alert& alert) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        logFormat("ShowAlert: %@: %@", alert.messageText, alert.informativeText.value_or(std::string()));
        return 1;
    }
    QWidget* parent = parent_ ? parent_() : nullptr;
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous && parent) previous = parent->window();
    auto messageBox = makeMessageBox(alert, parent, resources_);
    messageBox.box->exec();
    restoreKeyboardFocus(previous);
    const auto* clicked = messageBox.box->clickedButton();
    if (!clicked) return alert.escapeChoice.value_or(1);
    return clicked == messageBox.alternateButton ? 0 : 1;
}

}  // namespace gw::platform::qt

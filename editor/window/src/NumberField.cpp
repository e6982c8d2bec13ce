/*
 * A spin box that takes out-of-range typed numbers instead of refusing the keystroke. validate
 * lets such a number through as Intermediate, fixup replaces it with the nearer bound and queues a
 * tip, and the next key release shows the tip once, while leaving the field drops it.
 * holdsTypedEdit and revertTypedEdit compare the line edit with the text the current value would
 * show, and put that text back.
 */
#include "NumberField.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <algorithm>

namespace gw::editor {

NumberField::NumberField(QWidget* parent) : QSpinBox(parent) {}

// True while the line edit differs from what the value shows, counting the special text shown at
// the minimum.
bool NumberField::holdsTypedEdit() const { return lineEdit()->displayText() != shownText(); }

void NumberField::revertTypedEdit() {
    setValue(value());  // shows the value's text again, and changes nothing
    selectAll();
}

QValidator::State NumberField::validate(QString& text, int& position) const {
    const QValidator::State state = QSpinBox::validate(text, position);
    // Only an answer of Invalid from the base validator is looked at again.
    if (state != QValidator::Invalid) return state;
    // Not acceptable as it stands, but taken: fixup brings it into the range.
    return numberBeyondRange(text) ? QValidator::Intermediate : QValidator::Invalid;
}

void NumberField::fixup(QString& text) const {
    // With a range of 1 to 100, typing 250 becomes "100" with the tip "The largest is 100.", and
    // typing -3 becomes "1" with the smallest tip; text that is not a number is left to QSpinBox.
    const std::optional<qlonglong> typed = numberBeyondRange(text);
    if (!typed) {
        QSpinBox::fixup(text);
        return;
    }
    const bool tooLarge = *typed > maximum();
    const int nearest = tooLarge ? maximum() : minimum();
    text = prefix() + textFromValue(nearest) + suffix();
    pendingTip_ = (tooLarge ? tr("The largest is %1.") : tr("The smallest is %1.")).arg(textFromValue(nearest));
}

void NumberField::keyReleaseEvent(QKeyEvent* event) {
    QSpinBox::keyReleaseEvent(event);
    if (pendingTip_.isEmpty()) return;
    // Shown once, at the field's bottom-left corner, then cleared.
    QToolTip::showText(mapToGlobal(rect().bottomLeft()), pendingTip_, this);
    pendingTip_.clear();
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    QSpinBox::focusOutEvent(event);
    // Left with the mouse or Tab: the field shows the number it took.
    pendingTip_.clear();
}

// Prefix, suffix, surrounding spaces and group separators are removed before the text is parsed in
// the field's locale. For example, "1,500" with a maximum of 999 gives 1500. Text that is not a
// number, or a number inside the range, gives nothing.
std::optional<qlonglong> NumberField::numberBeyondRange(const QString& text) const {
    QString digits = text;
    if (digits.startsWith(prefix())) digits.remove(0, prefix().size());
    if (digits.endsWith(suffix())) digits.chop(suffix().size());
    digits = digits.trimmed();
    if (!locale().groupSeparator().isEmpty()) digits.remove(locale().groupSeparator());
    bool number = false;
    const qlonglong typed = locale().toLongLong(digits, &number);
    if (!number) return std::nullopt;
    if (typed >= minimum() && typed <= maximum()) return std::nullopt;
    return typed;
}

QString NumberField::shownText() const {
    // Matches what the spin box displays: the special value text at the minimum, otherwise prefix,
    // number and suffix.
    if (!specialValueText().isEmpty() && value() == minimum()) return specialValueText();
    return prefix() + textFromValue(value()) + suffix();
}

}  // namespace gw::editor

#pragma once
// Every number field of the interface file. It takes whatever digits the
// user types: a number beyond its range is brought to the nearest end when
// it is applied (Return, leaving the field), and after Return a tip names
// that end. A plain spin box would refuse the keystroke that passes the
// range in silence, so that 4097 typed under a limit of 4096 would become 409.

#include <QSpinBox>
#include <optional>

namespace gw::editor {

// No Q_OBJECT: to the interface file and its console lines it stays a QSpinBox.
class NumberField : public QSpinBox {
public:
    explicit NumberField(QWidget* parent = nullptr);

    // Whether the field shows something typed that is not its value yet.
    bool holdsTypedEdit() const;
    // Shows the value again in place of what was typed.
    void revertTypedEdit();

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The whole number typed, when it lies beyond the range.
    std::optional<qlonglong> numberBeyondRange(const QString& text) const;
    QString shownText() const;

    // Shown when the key that applied the number is let go: a tip goes at
    // the next key event, which would otherwise be that key's release.
    mutable QString pendingTip_;
};

}  // namespace gw::editor

/*
 * Ties interface widgets to settings keys. Each child that carries the setting property gets a
 * binding whose callback writes the stored value into the widget with its signals blocked, and a
 * signal connection that pushes the user's edits back as pending changes. The widget's class and
 * its kind property choose the control. A scale property multiplies numbers on the way in and
 * divides them on the way out. Colours pass through a named value transformer, forward when read
 * and in reverse when pushed. Keys that the settings have not registered are collected separately.
 */
#include "SettingsControls.hpp"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

#include "glyphwright/documents/images/SettingBytes.hpp"

namespace gw::editor {
namespace {

constexpr const char* kColorTransformer = "NSUnarchiveFromData";

void showColorSwatch(QAbstractButton& button, const QColor& color) {
    // A 28 by 14 pixmap filled with the colour becomes the button's icon; an invalid colour shows
    // as transparent.
    QPixmap swatch(28, 14);
    swatch.fill(color.isValid() ? color : QColor(Qt::transparent));
    button.setIcon(QIcon(swatch));
    button.setIconSize(swatch.size());
    // The colour is kept on the button so the colour dialog can open at it.
    button.setProperty("gwColor", color);
}

platform::Settings::Binding bindControl(QWidget& widget, SettingControl control, platform::Settings& settings,
                                        const std::string& key) {
    // The scale is 1 when the widget has no scale property; with a scale of 100, a stored 0.25
    // shows as 25.
    const double scale =
        widget.property(kSettingScaleProperty).isValid() ? widget.property(kSettingScaleProperty).toDouble() : 1.0;
    const bool isColor = control == SettingControl::colorButton;
    // Edits become pending changes, colours as the settings store them.
    auto push = [&settings, key, isColor](platform::Value value) {
        if (isColor)
            if (auto transformer = platform::ValueTransformer::valueTransformerForName(kColorTransformer))
                value = transformer->reverseTransformedValue(value);
        settings.setValue(key, std::move(value));
    };
    platform::Settings::Binding binding;

    switch (control) {
        case SettingControl::colorButton: {
            // The static_cast relies on the control having been chosen from the widget's class, as
            // settingControlFor does.
            auto* button = static_cast<QAbstractButton*>(&widget);
            binding = settings.bind(
                key,
                [button](const platform::Value& value) {
                    const auto color = value.toColor();
                    showColorSwatch(*button, color ? toQColor(*color) : QColor());
                },
                kColorTransformer);
            QObject::connect(button, &QAbstractButton::clicked, button, [button, push] {
                // Opens at the colour shown; a cancelled dialog returns an invalid colour, and
                // then nothing is pushed.
                const QColor chosen =
                    QColorDialog::getColor(button->property("gwColor").value<QColor>(), button->window(), QString(),
                                           QColorDialog::ShowAlphaChannel);
                if (chosen.isValid()) push(platform::Value(fromQColor(chosen)));
            });
            break;
        }
        case SettingControl::checkBox: {
            auto* check = static_cast<QAbstractButton*>(&widget);
            binding = settings.bind(key, [check](const platform::Value& value) {
                // Blocking signals keeps the setting's own update from coming back through toggled
                // as a user edit.
                const QSignalBlocker quiet(check);
                check->setChecked(value.toBool());
            });
            QObject::connect(check, &QAbstractButton::toggled, check, [push](bool on) { push(platform::Value(on)); });
            break;
        }
        case SettingControl::popUp: {
            auto* popUp = static_cast<QComboBox*>(&widget);
            binding = settings.bind(key, [popUp](const platform::Value& value) {
                const QSignalBlocker quiet(popUp);
                // The stored integer is taken as the item index.
                popUp->setCurrentIndex(value.toInt32());
            });
            QObject::connect(popUp, &QComboBox::currentIndexChanged, popUp,
                             [push](int index) { push(platform::Value(static_cast<std::int32_t>(index))); });
            break;
        }
        case SettingControl::byteField: {
            // The writers' byte, trunc(value x 255); byte / 255 gives that byte back to them.
            auto* byte = static_cast<QSpinBox*>(&widget);
            binding = settings.bind(key, [byte](const platform::Value& value) {
                const QSignalBlocker quiet(byte);
                // By the rule above, a stored 0.5 shows as 127, and an edit to 127 is pushed back
                // as 127 / 255.
                byte->setValue(documents::FractionToByte(value.toDouble()));
            });
            QObject::connect(byte, &QSpinBox::valueChanged, byte,
                             [push](int shown) { push(platform::Value(shown / 255.0)); });
            break;
        }
        case SettingControl::numberField: {
            auto* spin = static_cast<QSpinBox*>(&widget);
            binding = settings.bind(key, [spin, scale](const platform::Value& value) {
                const QSignalBlocker quiet(spin);
                // lround gives the nearest whole number: a stored 0.125 with scale 100 is 12.5,
                // which shows as 13.
                spin->setValue(static_cast<int>(std::lround(value.toDouble() * scale)));
            });
            QObject::connect(spin, &QSpinBox::valueChanged, spin, [push, scale](int shown) {
                // Unscaled values go back as 32-bit integers; scaled ones go back as reals, so 13
                // with scale 100 is pushed as 0.13.
                if (scale == 1.0) push(platform::Value(static_cast<std::int32_t>(shown)));
                else push(platform::Value(shown / scale));
            });
            break;
        }
        case SettingControl::realField: {
            auto* real = static_cast<QDoubleSpinBox*>(&widget);
            binding = settings.bind(key, [real, scale](const platform::Value& value) {
                const QSignalBlocker quiet(real);
                // Unlike the integer controls, the real field takes the scaled value without
                // rounding.
                real->setValue(value.toDouble() * scale);
            });
            QObject::connect(real, &QDoubleSpinBox::valueChanged, real,
                             [push, scale](double shown) { push(platform::Value(shown / scale)); });
            break;
        }
        case SettingControl::slider: {
            auto* slider = static_cast<QAbstractSlider*>(&widget);
            binding = settings.bind(key, [slider, scale](const platform::Value& value) {
                const QSignalBlocker quiet(slider);
                // Rounded as in the number field, since a slider holds only integers.
                slider->setValue(static_cast<int>(std::lround(value.toDouble() * scale)));
            });
            QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                             [push, scale](int shown) { push(platform::Value(shown / scale)); });
            break;
        }
        case SettingControl::textField: {
            auto* line = static_cast<QLineEdit*>(&widget);
            binding = settings.bind(key, [line](const platform::Value& value) {
                const QSignalBlocker quiet(line);
                line->setText(QString::fromStdString(value.toString()));
            });
            // Pushed when editing finishes (Return or loss of focus), not at every keystroke.
            QObject::connect(line, &QLineEdit::editingFinished, line,
                             [line, push] { push(platform::Value(line->text().toStdString())); });
            break;
        }
        case SettingControl::none:
            // The binding stays default-constructed and nothing is connected.
            break;
    }
    return binding;
}

}  // namespace

// Order matters: a button of colour kind is a colour button even if it is checkable, any other
// checkable button is a check box, and a plain button falls through to none.
SettingControl settingControlFor(const QWidget& widget) {
    const QString kind = widget.property(kSettingKindProperty).toString();
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    if (button && kind == QLatin1String(kColorSettingKind)) return SettingControl::colorButton;
    if (button && button->isCheckable()) return SettingControl::checkBox;
    if (qobject_cast<const QComboBox*>(&widget)) return SettingControl::popUp;
    // Spin boxes split on the kind property: byte kind gives the byte field, and any other kind
    // gives a number field.
    if (qobject_cast<const QSpinBox*>(&widget))
        return kind == QLatin1String(kByteSettingKind) ? SettingControl::byteField : SettingControl::numberField;
    if (qobject_cast<const QDoubleSpinBox*>(&widget)) return SettingControl::realField;
    if (qobject_cast<const QAbstractSlider*>(&widget)) return SettingControl::slider;
    if (qobject_cast<const QLineEdit*>(&widget)) return SettingControl::textField;
    return SettingControl::none;
}

// The controls whose choice rests on the kind property; settingControlFor reads the kind only for
// buttons and spin boxes.
bool readsSettingKind(SettingControl control) {
    return control == SettingControl::colorButton || control == SettingControl::byteField;
}

// The controls whose shown value bindControl multiplies by the scale property; other controls
// ignore it.
bool readsSettingScale(SettingControl control) {
    return control == SettingControl::numberField || control == SettingControl::realField ||
           control == SettingControl::slider;
}

QColor toQColor(const platform::Color& color) {
    // Each component is narrowed to float, the type fromRgbF takes.
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

platform::Color fromQColor(const QColor& color) {
    return platform::Color{color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

std::vector<platform::Settings::Binding> bindSettingsControls(QWidget& root, platform::Settings& settings) {
    std::vector<platform::Settings::Binding> bindings;
    // findChildren searches at every depth, so nested widgets are bound as well; root itself is
    // not included.
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant key = widget->property(kSettingProperty);
        if (!key.isValid()) continue;
        // A widget with a key but no matching control still adds a default-constructed binding.
        bindings.push_back(bindControl(*widget, settingControlFor(*widget), settings, key.toString().toStdString()));
    }
    return bindings;
}

QStringList unregisteredSettingKeys(const QWidget& root, const platform::Settings& settings) {
    QStringList unregistered;
    for (const QWidget* widget : root.findChildren<const QWidget*>()) {
        const QVariant key = widget->property(kSettingProperty);
        // Each key is listed once, even when several widgets share it.
        if (!key.isValid() || unregistered.contains(key.toString())) continue;
        if (!settings.registeredValues().contains(key.toString().toStdString())) unregistered.append(key.toString());
    }
    return unregistered;
}

}  // namespace gw::editor

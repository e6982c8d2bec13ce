#pragma once
// Wiring by name: every action, button or pop-up that carries the dynamic
// property "gwSelector" is connected to the target's slot of that name (a
// slot without arguments), or disabled when the target has no such slot.

#include <QList>
#include <QStringList>

#include "InterfaceProperties.hpp"

class QObject;

namespace gw::editor {

// Returns the selectors that found no slot, once each.
QStringList connectCommandsByName(QObject& root, QObject& target);

// Whether the target has a slot without arguments of that name.
bool hasCommandSlot(const QObject& target, const QString& selector);

// The target's commands: the public slots without arguments that its own
// class declares (not those of its base classes).
QStringList commandSlots(const QObject& target);

// The controls under root (root included) whose "gwSelector" is `selector`:
// actions first, then buttons, then the rest, each in tree order.
QList<QObject*> commandControls(QObject& root, const QString& selector);

bool commandControlEnabled(const QObject& control);

// Sends the control's command as a click on it would (a pop-up sends a
// choice of its current item); false for a kind of control that cannot be
// clicked this way.
bool clickCommandControl(QObject& control);

}  // namespace gw::editor

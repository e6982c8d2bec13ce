#pragma once
// Wiring by name: every action, button or pop-up that carries the dynamic
// property "gwSelector" is connected to the target's slot of that name (a
// slot without arguments), or disabled when the target has no such slot.

#include <QStringList>

class QObject;

namespace gw::editor {

inline constexpr const char* kSelectorProperty = "gwSelector";

// Returns the selectors that found no slot.
QStringList connectCommandsByName(QObject& root, QObject& target);

// Whether the target has a slot without arguments of that name.
bool hasCommandSlot(const QObject& target, const QString& selector);

}  // namespace gw::editor

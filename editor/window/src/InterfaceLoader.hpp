#pragma once
// Loads the interface file: a Qt Designer file whose root is the editor
// window, with the editor's own views registered under their class names so
// that they come out of the file by object name, and every spin box made a
// NumberField.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>

class QMainWindow;
class QWidget;

namespace gw::editor {

struct WindowOutlets;

// Null when the file is missing, unreadable or its root is not a main window;
// `problem` then says why.
std::unique_ptr<QMainWindow> loadInterfaceFile(const std::filesystem::path& file, QString* problem = nullptr);

// The optional outlets (OutletTable.hpp) that the load left null, the file
// lacking them or holding them as another class, as "CLASS NAME" (e.g.
// "QSpinBox stepWidthField"). The code works on without them, so nothing else
// would say that one went missing.
QStringList missingOptionalOutlets(const WindowOutlets& outlets);

}  // namespace gw::editor

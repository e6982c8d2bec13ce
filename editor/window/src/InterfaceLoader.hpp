#pragma once
// Loads the interface file: a Qt Designer file whose root is the editor
// window, with the editor's own views registered under their class names so
// that they come out of the file by object name.

#include <QString>
#include <filesystem>
#include <memory>

class QMainWindow;

namespace gw::editor {

// Null when the file is missing, unreadable or its root is not a main window;
// `problem` then says why.
std::unique_ptr<QMainWindow> loadInterfaceFile(const std::filesystem::path& file, QString* problem = nullptr);

}  // namespace gw::editor

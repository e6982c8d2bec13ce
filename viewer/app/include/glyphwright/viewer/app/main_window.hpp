#pragma once

#include <memory>

#include <QMainWindow>

class QAction;
class QLineEdit;
class QMenu;
class QTableView;

namespace gw::viewer {

class ColorWell;
class IconImageView;

// The window's parts that the controller talks to; the window owns them all.
struct ViewerOutlets {
    QMainWindow* window = nullptr;
    QLineEdit* filenameTextField = nullptr;
    QTableView* statusTableView = nullptr;
    ColorWell* colorWell = nullptr;
    IconImageView* iconImageView = nullptr;
    QAction* openAction = nullptr;
    QMenu* openRecentMenu = nullptr;
};

struct MainWindow {
    std::unique_ptr<QMainWindow> window;
    ViewerOutlets outlets;  // outlets.window is window.get()
};

// Builds the viewer's window: the file name, the table of images, the
// background colour well and the preview, which accepts dropped files.
MainWindow buildMainWindow();

}  // namespace gw::viewer

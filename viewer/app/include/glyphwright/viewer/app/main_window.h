#pragma once

class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;
class QTableView;

namespace glyphwright::viewer {

class ColorWell;
class IconImageView;

// The window's parts that the controller talks to. The window owns them all.
struct ViewerOutlets {
  QMainWindow* window = nullptr;
  QLineEdit* filenameTextField = nullptr;
  QTableView* statusTableView = nullptr;
  ColorWell* colorWell = nullptr;
  IconImageView* iconImageView = nullptr;
  QAction* openAction = nullptr;
  QMenu* openRecentMenu = nullptr;
};

// Builds the viewer's window: the file name, the table of images, the
// background colour well and the preview, which accepts dropped files.
// The caller owns outlets.window.
ViewerOutlets buildMainWindow();

}  // namespace glyphwright::viewer

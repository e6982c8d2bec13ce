#pragma once
// The parts of the editor window that its controller talks to. The names are
// those of the window's design: each child of the interface file is named as
// its object, and the table in OutletTable.hpp is the one list of those
// children, their object names and classes.

#include <memory>

class QAbstractButton;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QProgressBar;
class QSpinBox;
class QTextBrowser;
class QWidget;

namespace gw::editor {

class BQBackgroundView;
class BQCoordinatesView;
class BQGridView;
class BQLayerImageView;
class BQLayerResourceView;
class BQMarqueeView;
class BQResourceImageView;
class BQResourceTableView;
class ResourceArrayController;

struct WindowOutlets {
    // The document as the window shows it: arranged, sorted and selected.
    // Made with the controller, before the window.
    std::shared_ptr<ResourceArrayController> resourceArrayController;

    // From the interface file (owned by the window); the window does not
    // load without every one of them.
    QMainWindow* window = nullptr;
    QWidget* resourceScrollView = nullptr;
    BQResourceTableView* resourceTableView = nullptr;
    QWidget* propertiesBox = nullptr;
    BQBackgroundView* captureView = nullptr;
    BQBackgroundView* previewView = nullptr;
    QComboBox* presetsPopUpButton = nullptr;
    QAbstractButton* inspectorButton = nullptr;
    QAbstractButton* presetActionsPopUpButton = nullptr;
    QComboBox* standardSizePopUpButton = nullptr;
    QProgressBar* progressIndicator = nullptr;
    QTextBrowser* reportScrollView = nullptr;
    QLabel* coordinatesTextField = nullptr;
    QDialog* presetSavePanel = nullptr;
    QLineEdit* presetSaveTextField = nullptr;
    QWidget* saveAccessoryView = nullptr;
    QLabel* saveSummaryTextField = nullptr;
    QDialog* optionsPanel = nullptr;
    QDialog* aboutPanel = nullptr;
    QLabel* aboutImageView = nullptr;
    QLabel* aboutCountTextField = nullptr;
    QLabel* aboutVersionTextField = nullptr;
    QLabel* kaijuraImageView = nullptr;

    // From the interface file too, but the window works on without them
    // (null then; a console line at load names each one missing).
    QSpinBox* stepWidthField = nullptr;
    QSpinBox* stepHeightField = nullptr;
    QLabel* ratioTextField = nullptr;
    QMenu* menuPresets = nullptr;

    // Created by the controller inside the window's tree.
    BQMarqueeView* layerMarqueeView = nullptr;
    BQLayerResourceView* layerResourceView = nullptr;
    BQLayerImageView* layerImageView = nullptr;
    BQResourceImageView* previewResourceImageView = nullptr;
    BQCoordinatesView* previewCoordinatesView = nullptr;
    BQGridView* previewGridView = nullptr;
};

}  // namespace gw::editor

// The window controller's lifecycle: loading the interface file, the views it
// creates and binds, showing the window for a run, the close sequence and
// the window level.
#include "glyphwright/editor/window/MainController.hpp"

#include <FreeImage.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QTextBrowser>
#include <QWindow>
#include <array>

#include "AboutAnimation.hpp"
#include "CommandWiring.hpp"
#include "ControllerOutlets.hpp"
#include "EscapeKey.hpp"
#include "GroupInspector.hpp"
#include "InterfaceLoader.hpp"
#include "InterfaceProperties.hpp"
#include "SettingsControls.hpp"
#include "glyphwright/editor/core/EditingKeys.hpp"
#include "glyphwright/editor/core/SettingsRegistration.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQCoordinatesView.hpp"
#include "glyphwright/editor/views/BQGridView.hpp"
#include "glyphwright/editor/views/BQLayerImageView.hpp"
#include "glyphwright/editor/views/BQLayerResourceView.hpp"
#include "glyphwright/editor/views/BQMarqueeView.hpp"
#include "glyphwright/editor/views/BQResourceImageView.hpp"
#include "glyphwright/editor/window/SoundPlayer.hpp"
#include "glyphwright/platform/alert.hpp"
#include "glyphwright/platform/bundle.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/platform/notification_center.hpp"
#include "glyphwright/platform/strings_table.hpp"

namespace gw::editor {
namespace {

constexpr const char* kInterfaceFileName = "Glyphwright.ui";
// The about animation's roar, from the bundle.
constexpr const char* kRoarSound = "groar.aiff";
constexpr const char* kColorTransformer = "NSUnarchiveFromData";
constexpr const char* kNegateTransformer = "NSNegateBoolean";

QVariant toVariant(const platform::Value& value) {
    if (const auto color = value.toColor()) return toQColor(*color);
    if (value.isBool()) return value.toBool();
    if (value.isNumber()) return value.toDouble();
    if (value.isString()) return QString::fromStdString(value.toString());
    return {};
}

// The window's close, activation and deactivation, passed to the controller
// as its delegate operations.
class WindowDelegate : public QObject {
public:
    explicit WindowDelegate(MainController& controller) : controller_(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != controller_.window) return false;
        switch (event->type()) {
            case QEvent::Close:
                if (!controller_.windowShouldClose()) {
                    event->ignore();
                    return true;
                }
                controller_.windowWillClose();
                return false;
            case QEvent::WindowActivate:
                controller_.windowDidBecomeMain();
                return false;
            case QEvent::WindowDeactivate:
                controller_.windowDidResignMain();
                return false;
            default:
                return false;
        }
    }

private:
    MainController& controller_;
};

// A panel's Escape key and close button run its cancelling command, so the
// panel ends as its own button would end it (settings reverted, timers stopped).
class PanelDelegate : public QObject {
public:
    PanelDelegate(MainController& controller, const char* cancelSelector)
        : controller_(controller), cancelSelector_(cancelSelector) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (!escape && event->type() != QEvent::Close) return false;
        auto* panel = qobject_cast<QWidget*>(watched);
        if (!panel || !panel->isVisible()) return false;
        if (hasCommandSlot(controller_, QLatin1String(cancelSelector_)))
            QMetaObject::invokeMethod(&controller_, cancelSelector_);
        else panel->hide();
        event->ignore();
        return true;
    }

private:
    MainController& controller_;
    const char* cancelSelector_;
};

}  // namespace

MainController::MainController(platform::Settings& settings, std::filesystem::path resourcePath, QObject* parent)
    : QObject(parent),
      settings_(settings),
      resourcePath_(std::move(resourcePath)),
      workspace_(std::make_shared<DesktopWorkspace>()),
      soundPlayer_(makeSystemSoundPlayer()) {
    resourceArrayController = std::make_shared<ResourceArrayController>(resourceContentArray);
    registerEditorDefaults(settings_, resourcePath_);
    makePresetStore();
    FreeImage_Initialise(FALSE);
}

MainController::~MainController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    groupInspector_.reset();
    for (const auto id : contentObservations_) resourceArrayController->removeObserver(id);
    bindings_.clear();
    if (resourceTableView) {
        resourceTableView->setDataSource(nullptr);
        resourceTableView->setDelegate(nullptr);
    }
    aboutAnimation_.reset();
    interface_.reset();
    FreeImage_DeInitialise();
}

std::shared_ptr<BQResourceContentArray> MainController::sharedResourceContentArray() {
    // The controller owns the array and outlives every view that shares it.
    return std::shared_ptr<BQResourceContentArray>(std::shared_ptr<void>(), &resourceContentArray);
}

bool MainController::loadWindow() {
    if (window) return true;
    QString problem;
    interface_ = loadInterfaceFile(resourcePath_ / kInterfaceFileName, &problem);
    if (interface_) {
        window = interface_.get();
        findOutlets();
    }
    if (!interface_ || !window) {
        // The outlets found point into the window that goes now.
        for (const ControllerOutlet& outlet : kControllerOutlets) outlet.clear(*this);
        interface_.reset();
        window = nullptr;
        platform::logLine("MainController: loadWindow: Failed to load Glyphwright.ui");
        return false;
    }
    awakeFromNib();
    return true;
}

void MainController::findOutlets() {
    bool complete = true;
    for (const ControllerOutlet& outlet : kControllerOutlets) {
        if (outlet.bind(*this, *window, outlet.name)) continue;
        platform::logFormat("MainController: loadWindow: no outlet %@ in Glyphwright.ui", outlet.name);
        complete = false;
    }
    if (!complete) window = nullptr;
}

void MainController::awakeFromNib() {
    createViews();
    bindViews();
    observeNotifications();
    // The resource table: the controller answers its questions; largest
    // groups first until the user sorts by a column.
    resourceTableView->setDataSource(this);
    resourceTableView->setDelegate(this);
    resourceArrayController->setSortDescriptors({SortDescriptor{"resourceSize", false, {}}});
    resourceTableView->setSortDescriptors({BQSortDescriptor{"resourceSize", false, {}}});
    // Kept for the save panel, which shows it as its accessory view.
    saveAccessoryView->hide();
    setVersionText();
    aboutAnimation_ =
        std::make_unique<AboutAnimation>(resourcePath_, *aboutImageView, *kaijuraImageView, *aboutPanel, *window,
                                         [this] { soundPlayer_->play(resourcePath_ / kRoarSound); });
    observeContent();

    // The panels are windows of their own over the editor window.
    for (QDialog* panel : {presetSavePanel, optionsPanel, aboutPanel}) {
        panel->setParent(window, Qt::Dialog);
        panel->hide();
    }
    for (const auto& [panel, cancel] : {std::pair<QDialog*, const char*>{optionsPanel, "cancelOptions"},
                                        {aboutPanel, "acceptAbout"},
                                        {presetSavePanel, "cancelSavePreset"}}) {
        panelDelegates_.push_back(std::make_unique<PanelDelegate>(*this, cancel));
        panel->installEventFilter(panelDelegates_.back().get());
    }
    optionsPanel->setWindowModality(Qt::ApplicationModal);
    aboutPanel->setWindowModality(Qt::WindowModal);
    presetSavePanel->setWindowModality(Qt::WindowModal);
    progressIndicator->hide();

    awakeTable();
    awakeCapture();
    connectCommands();
    groupInspector_ = std::make_unique<GroupInspector>(*propertiesBox, *resourceArrayController, *resourceTableView,
                                                       standardSizePopUpButton);
    awakeZoom();
    for (auto& binding : bindSettingsControls(*window, settings_)) bindings_.push_back(std::move(binding));
    connect(this, &MainController::layerNameIsAvailableChanged, this, &MainController::enableByLayerName);
    enableByLayerName();
    windowEvents_ = std::make_unique<WindowDelegate>(*this);
    window->installEventFilter(windowEvents_.get());
    keepEscapeForWhatIsOnTop(*window, *this);
}

void MainController::createViews() {
    layerImageView = new BQLayerImageView(captureView);
    layerResourceView = new BQLayerResourceView(layerImageView);
    layerResourceView->setResourceContentArray(sharedResourceContentArray());
    layerMarqueeView = new BQMarqueeView(layerImageView);  // above the slot overlay

    previewResourceImageView = new BQResourceImageView(previewView);
    previewGridView = new BQGridView(previewResourceImageView);
    previewCoordinatesView = new BQCoordinatesView(previewResourceImageView);  // above the grid
    captureView->resizeWithOldSuperviewSize();
    previewView->resizeWithOldSuperviewSize();
}

void MainController::bindViews() {
    struct ViewBinding {
        QObject* view;
        const char* property;
        const char* key;
        const char* transformer;
    };
    const std::array<ViewBinding, 16> table{{
        {captureView, "backgroundColor", "AppearanceBackgroundColor", kColorTransformer},
        {layerMarqueeView, "overlayColor", "AppearanceOverlayColor", kColorTransformer},
        {layerMarqueeView, "overlayOpacity", "AppearanceOverlayOpacity", nullptr},
        {layerMarqueeView, "selectionColor", "AppearanceSelectionColor", kColorTransformer},
        {layerResourceView, "overlayColor", "AppearanceOverlayColor", kColorTransformer},
        {layerResourceView, "overlayOpacity", "AppearanceOverlayOpacity", nullptr},
        {previewView, "backgroundColor", "AppearanceBackgroundColor", kColorTransformer},
        {previewCoordinatesView, "hidden", "InterfaceShowPreviewCoordinates", kNegateTransformer},
        {previewCoordinatesView, "coordinatesColor", "AppearanceCoordinatesColor", kColorTransformer},
        {previewCoordinatesView, "coordinatesOpacity", "AppearanceCoordinatesOpacity", nullptr},
        {previewGridView, "hidden", "InterfaceShowPreviewGrid", kNegateTransformer},
        {previewGridView, "gridColor", "AppearanceGridColor", kColorTransformer},
        {previewGridView, "gridOpacity", "AppearanceGridOpacity", nullptr},
        {previewGridView, "gridSpacing", "AppearanceGridSpacing", nullptr},
        {resourceTableView, "cellColor", "AppearanceBackgroundColor", kColorTransformer},
        {resourceTableView, "selectionColor", "AppearanceSelectionColor", kColorTransformer},
    }};
    for (const auto& binding : table) {
        QObject* view = binding.view;
        const char* property = binding.property;
        bindings_.push_back(settings_.bind(
            binding.key,
            [view, property](const platform::Value& value) {
                view->setProperty(property, toVariant(value));
                if (auto* widget = qobject_cast<QWidget*>(view)) widget->update();
            },
            binding.transformer ? binding.transformer : std::string_view{}));
    }
}

void MainController::observeNotifications() {
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observe = [&](std::string_view name, void (MainController::*handler)()) {
        center.addObserver(this, name, nullptr, [this, handler](const platform::Notification&) { (this->*handler)(); });
    };
    observe(BQMarqueeView_MarqueeMoved, &MainController::marqueeMoved);
    observe(BQMarqueeView_MarqueeClickedInside, &MainController::marqueeClicked);
    observe(BQMarqueeView_MarqueeClickedOutside, &MainController::marqueeClicked);
    observe(BQMarqueeView_OriginMoved, &MainController::originMoved);
    observe(BQCoordinatesView_PointMoved, &MainController::coordinatesPointMoved);
    observe(BQCoordinatesView_RectMoved, &MainController::coordinatesRectMoved);
}

void MainController::observeContent() {
    std::vector<std::string> keyPaths;
    for (const char* key : {"resourceWidth", "resourceHeight", "resourceState", "resourceName"})
        keyPaths.push_back(contentKeyPathTo(key));
    for (const char* key : {"resourceIsValid", "resourceIsClone", "resourceOffsetX", "resourceOffsetY"})
        for (const char* depth : {"depth32bit", "depth8bit", "depth4bit", "depth1bit"})
            keyPaths.push_back(contentKeyPathTo(depth, key));
    for (const auto& keyPath : keyPaths) {
        contentObservations_.push_back(resourceArrayController->addObserver(
            keyPath, {.deliverNewValue = true, .deliverPrior = true},
            [this](const platform::KeyValueChange& change) { observeValueForKeyPath(change); }));
    }
}

void MainController::setVersionText() {
    const platform::Bundle bundle(resourcePath_.parent_path().parent_path());
    aboutVersionTextField->setText(QString::fromStdString(LocalizedString("Version") + bundle.version()));
}

void MainController::connectCommands() {
    // A name of the file that nothing here answers leaves its control dead
    // or unbound; the console says which at load.
    for (const QString& selector : connectCommandsByName(*window, *this))
        platform::logFormat("MainController: loadWindow: no slot %@ for a control of Glyphwright.ui",
                            selector.toStdString());
    for (const QString& key : unregisteredSettingKeys(*window, settings_))
        platform::logFormat("MainController: loadWindow: no default for the setting %@ of a control of Glyphwright.ui",
                            key.toStdString());
    for (const QString& child : missingNamedChildren(*window))
        platform::logFormat("MainController: loadWindow: no %@ in Glyphwright.ui", child.toStdString());
    for (const QString& problem : interfacePropertyProblems(*window, propertiesBox))
        platform::logFormat("MainController: loadWindow: %@ in Glyphwright.ui", problem.toStdString());
}

void MainController::setHostVersion(std::int32_t major, std::int32_t minor) {
    _hostMajorVersion = major;
    _hostMinorVersion = minor;
}

void MainController::setLayer(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                              std::int32_t rowBytes, const char* name) {
    _layerImage = pixels;
    _layerWidth = width;
    _layerHeight = height;
    _layerRowBytes = rowBytes;
    _layerName = name;
    setLayerNameIsAvailable();
}

void MainController::showWindow() {
    if (optionKeyHeld()) {
        // The alternate button, "OK", resets.
        if (ShowAlert("DefaultsReset", "Cancel", "OK", "DefaultsResetDescription") == 0)
            resetEditorDefaults(settings_, resourcePath_);
    }
    _filterType = kFilterTypeNone;
    const std::string presetPathSetting = settings_.stringValue("InterfacePresetPath");
    if (settings_.value("SaveFileCount").toInt64() == 0)
        ShowAlert("GlyphwrightWelcome", "OK", nullptr, "GlyphwrightWelcomeDescription");
    if (!_presetInitialized) {
        presets().refreshPresetMenu();
        if (!presetPathSetting.empty()) presets().setPresetMenuSelectionWithPath(presetPathSetting);
        else presets().setPresetMenuSelectionDefault();
        presets().refreshPresetMenuSelection();
    }
    changePreset();
    resourceTableView->reloadData();
    resourceTableView->setSelectedResourceColumn(0);
    resourceTableView->selectRow(0);
    refreshInspector();
    refreshResourceViews();
    changeCaptureMode();
    window->show();
    window->raise();
    window->activateWindow();
    window->unsetCursor();
}

bool MainController::optionKeyHeld() const {
    if (optionKeySource_) return optionKeySource_();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void MainController::closeFilter() {
    if (window) window->close();
}

bool MainController::windowShouldClose() {
    // An apply command has set its code before it asks the window to close.
    const auto purpose = _filterType != kFilterTypeNone ? PresetStore::DiscardPurpose::kApply
                                                        : PresetStore::DiscardPurpose::kCloseWindow;
    if (!presets().checkDiscardPreset(purpose)) return false;
    presets().setIsModifiedPreset(false);
    return true;
}

void MainController::windowWillClose() {
    emit runStopped();
    settings_.setValue("InterfacePresetPath", presets().presetPath().string());
    settings_.save();
    _isDone = true;
}

void MainController::windowDidBecomeMain() { setWindowAbove(true); }

void MainController::windowDidResignMain() { setWindowAbove(false); }

void MainController::setWindowAbove(bool above) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above) return;
    // Changing the flag through the widget would recreate (and hide) the
    // window; the native window takes the new level in place.
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above);
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle()) handle->setFlags(flags);
}

}  // namespace gw::editor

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
#include "EscapeKey.hpp"
#include "GroupInspector.hpp"
#include "InterfaceLoader.hpp"
#include "InterfaceProperties.hpp"
#include "OutletTable.hpp"
#include "RefreshWindowHooks.hpp"
#include "SettingsControls.hpp"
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

// Joined to the resource path in loadWindow; if the file does not load or lacks a required outlet,
// loadWindow logs a line and returns false.
constexpr const char* kInterfaceFileName = "Glyphwright.ui";
// The about animation's roar, from the bundle.
constexpr const char* kRoarSound = "groar.aiff";
// Transformer names passed to settings_.bind with a key in bindViews: the first goes with every
// colour key, the second with the two show settings that drive a view's hidden property.
constexpr const char* kColorTransformer = "NSUnarchiveFromData";
constexpr const char* kNegateTransformer = "NSNegateBoolean";

// Tries colour first, then bool, number and string, so a value that yields a colour becomes a
// QColor even if it could be read another way. Every number becomes a double, and anything else
// becomes an invalid QVariant.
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
    // Only events of the controller's current window count. A refused close is ignored and
    // consumed, so the window stays open. An allowed close reaches windowWillClose and is then
    // passed on (false), so Qt still closes the window. Activation and deactivation toggle the
    // stays-on-top level.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != controller_.outlets().window) return false;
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
    // A reference back to the owner; the controller keeps this filter in windowEvents_, so the
    // filter never outlives it.
    MainController& controller_;
};

// A panel's Escape key and close button run its cancelling command, so the
// panel ends as its own button would end it (settings reverted, timers stopped).
class PanelDelegate : public QObject {
public:
    PanelDelegate(MainController& controller, const char* cancelSelector)
        : controller_(controller), cancelSelector_(cancelSelector) {}

protected:
    // Acts only on Escape presses and close events of a visible panel. Either way the event is
    // ignored and consumed, so QDialog's own Escape handling and Qt's close never run; the panel
    // goes only through the command or the hide below.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (!escape && event->type() != QEvent::Close) return false;
        auto* panel = qobject_cast<QWidget*>(watched);
        if (!panel || !panel->isVisible()) return false;
        // The command is invoked by name; without a slot of that name the panel is just hidden, so
        // Escape and the close button still end it.
        if (hasCommandSlot(controller_, QLatin1String(cancelSelector_)))
            QMetaObject::invokeMethod(&controller_, cancelSelector_);
        else panel->hide();
        event->ignore();
        return true;
    }

private:
    MainController& controller_;
    // Set from string literals in awakeFromNib, so the pointer stays valid for the filter's whole
    // life.
    const char* cancelSelector_;
};

}  // namespace

// The array controller wraps state_.resourceContentArray before any window exists, and loadWindow
// keeps it across a failed load. Defaults are registered before any binding reads a key. FreeImage
// is initialised once here and released in the destructor.
MainController::MainController(platform::Settings& settings, std::filesystem::path resourcePath, QObject* parent)
    : QObject(parent),
      settings_(settings),
      resourcePath_(std::move(resourcePath)),
      workspace_(std::make_shared<DesktopWorkspace>()),
      soundPlayer_(makeSystemSoundPlayer()) {
    outlets_.resourceArrayController = std::make_shared<ResourceArrayController>(state_.resourceContentArray);
    contentObservers_ = std::make_unique<ContentObservers>(*outlets_.resourceArrayController);
    registerEditorDefaults(settings_, resourcePath_);
    windowRefresh_ = std::make_unique<RefreshWindowHooks>(*this);
    makePresetStore();
    FreeImage_Initialise(FALSE);
}

// The notification observer goes first, so no handler runs on a half-destroyed controller. The
// inspector, the settings bindings, whose callbacks hold view pointers, and the about animation go
// before interface_ frees the window they point into. FreeImage is released last.
MainController::~MainController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    groupInspector_.reset();
    contentObservers_->removeAll();
    bindings_.clear();
    if (outlets_.resourceTableView) {
        outlets_.resourceTableView->setDataSource(nullptr);
        outlets_.resourceTableView->setDelegate(nullptr);
    }
    aboutAnimation_.reset();
    interface_.reset();
    FreeImage_DeInitialise();
}

// An aliasing shared_ptr with an empty owner: it points at the array but counts and owns nothing,
// so the last copy going never deletes it.
std::shared_ptr<BQResourceContentArray> MainController::sharedResourceContentArray() {
    // The controller owns the array and outlives every view that shares it.
    return std::shared_ptr<BQResourceContentArray>(std::shared_ptr<void>(), &state_.resourceContentArray);
}

bool MainController::loadWindow() {
    if (outlets_.window) return true;
    QString problem;
    interface_ = loadInterfaceFile(resourcePath_ / kInterfaceFileName, &problem);
    if (interface_) {
        outlets_.window = interface_.get();
        findOutlets();
    }
    if (!interface_ || !outlets_.window) {
        // The outlets found point into the window that goes now.
        outlets_ = WindowOutlets{.resourceArrayController = outlets_.resourceArrayController};
        interface_.reset();
        platform::logLine("MainController: loadWindow: Failed to load Glyphwright.ui");
        return false;
    }
    awakeFromNib();
    return true;
}

// Binds each table entry by name. A missing required outlet is logged and the search goes on, so
// one load names every missing one; clearing outlets_.window afterwards is the failure signal
// loadWindow checks.
void MainController::findOutlets() {
    bool complete = true;
    for (const OutletEntry& outlet : kOutletTable) {
        // connectCommands names a missing optional one, with the other names of the file that nothing answers.
        if (outlet.bind(outlets_, *outlets_.window, outlet.name) || outlet.need == OutletNeed::optional) continue;
        platform::logFormat("MainController: loadWindow: no outlet %@ in Glyphwright.ui", outlet.name);
        complete = false;
    }
    if (!complete) outlets_.window = nullptr;
}

// The order matters: createViews makes the views that bindViews' table points at, and the Escape
// callback checks groupInspector_ because the inspector is made late. enableByLayerName is
// connected before its first call, so both the current state and later changes reach the controls.
void MainController::awakeFromNib() {
    createViews();
    bindViews();
    observeNotifications();
    // The resource table: the controller answers its questions; largest
    // groups first until the user sorts by a column.
    outlets_.resourceTableView->setDataSource(this);
    outlets_.resourceTableView->setDelegate(this);
    // The array controller, which arranges the rows, and the table get the same descriptor, so
    // both start from the same order.
    outlets_.resourceArrayController->setSortDescriptors({SortDescriptor{"resourceSize", false, {}}});
    outlets_.resourceTableView->setSortDescriptors({BQSortDescriptor{"resourceSize", false, {}}});
    // Kept for the save panel, which shows it as its accessory view.
    outlets_.saveAccessoryView->hide();
    setVersionText();
    // The roar callback captures this and uses soundPlayer_ from the constructor; the destructor
    // resets the animation before the window goes.
    aboutAnimation_ = std::make_unique<AboutAnimation>(
        resourcePath_, *outlets_.aboutImageView, *outlets_.kaijuraImageView, *outlets_.aboutPanel, *outlets_.window,
        [this] { soundPlayer_->play(resourcePath_ / kRoarSound); });
    observeContent();

    // The panels are windows of their own over the editor window.
    for (QDialog* panel : {outlets_.presetSavePanel, outlets_.optionsPanel, outlets_.aboutPanel}) {
        // The Dialog flag keeps each panel a top-level window of its own while it is tied to the
        // editor window as its parent.
        panel->setParent(outlets_.window, Qt::Dialog);
        panel->hide();
    }
    // Each panel's Escape and close run the command named here. installEventFilter does not take
    // ownership, so panelDelegates_ keeps the filters alive.
    for (const auto& [panel, cancel] : {std::pair<QDialog*, const char*>{outlets_.optionsPanel, "cancelOptions"},
                                        {outlets_.aboutPanel, "acceptAbout"},
                                        {outlets_.presetSavePanel, "cancelSavePreset"}}) {
        panelDelegates_.push_back(std::make_unique<PanelDelegate>(*this, cancel));
        panel->installEventFilter(panelDelegates_.back().get());
    }
    // The options panel blocks every window of the application; the about and preset panels block
    // only the editor window.
    outlets_.optionsPanel->setWindowModality(Qt::ApplicationModal);
    outlets_.aboutPanel->setWindowModality(Qt::WindowModal);
    outlets_.presetSavePanel->setWindowModality(Qt::WindowModal);
    outlets_.progressIndicator->hide();

    awakeTable();
    awakeCapture();
    connectCommands();
    // The pop-up is passed as a pointer because it is optional; awakeCapture also checks it for
    // null.
    groupInspector_ = std::make_unique<GroupInspector>(*outlets_.propertiesBox, *outlets_.resourceArrayController,
                                                       *outlets_.resourceTableView, outlets_.standardSizePopUpButton);
    awakeZoom();
    // Moved into bindings_, so they last as long as the controller and are cleared with the view
    // bindings in the destructor.
    for (auto& binding : bindSettingsControls(*outlets_.window, settings_)) bindings_.push_back(std::move(binding));
    connect(this, &MainController::layerNameIsAvailableChanged, this, &MainController::enableByLayerName);
    enableByLayerName();
    windowEvents_ = std::make_unique<WindowDelegate>(*this);
    outlets_.window->installEventFilter(windowEvents_.get());
    // A typed edit in an inspector field is reverted on Escape; the callback answers false before
    // the inspector exists or when it does not take the field.
    keepEscapeForWhatIsOnTop(*outlets_.window, *this, [this](QWidget& field) {
        return groupInspector_ && groupInspector_->revertTypedEdit(field);
    });
}

// Each view is a child of the one it draws over. Among siblings a later child is stacked above an
// earlier one, so the order of creation sets which layer is on top. The layer resource view gets
// the controller's array through the non-owning pointer.
void MainController::createViews() {
    outlets_.layerImageView = new BQLayerImageView(outlets_.captureView);
    outlets_.layerResourceView = new BQLayerResourceView(outlets_.layerImageView);
    outlets_.layerResourceView->setResourceContentArray(sharedResourceContentArray());
    outlets_.layerMarqueeView = new BQMarqueeView(outlets_.layerImageView);  // above the slot overlay

    outlets_.previewResourceImageView = new BQResourceImageView(outlets_.previewView);
    outlets_.previewGridView = new BQGridView(outlets_.previewResourceImageView);
    outlets_.previewCoordinatesView = new BQCoordinatesView(outlets_.previewResourceImageView);  // above the grid
    outlets_.captureView->resizeWithOldSuperviewSize();
    outlets_.previewView->resizeWithOldSuperviewSize();
}

// Each row ties one settings key to one property of one view; a change sets the converted value
// and repaints the widget. One key can feed several rows: AppearanceBackgroundColor reaches the
// capture view, the preview view and the table's cells.
void MainController::bindViews() {
    struct ViewBinding {
        QObject* view;
        const char* property;
        const char* key;
        const char* transformer;
    };
    // A fixed count of 16: more rows fail to compile, and fewer would leave trailing rows with
    // null views, so the count must match the rows.
    const std::array<ViewBinding, 16> table{{
        {outlets_.captureView, "backgroundColor", "AppearanceBackgroundColor", kColorTransformer},
        {outlets_.layerMarqueeView, "overlayColor", "AppearanceOverlayColor", kColorTransformer},
        {outlets_.layerMarqueeView, "overlayOpacity", "AppearanceOverlayOpacity", nullptr},
        {outlets_.layerMarqueeView, "selectionColor", "AppearanceSelectionColor", kColorTransformer},
        {outlets_.layerResourceView, "overlayColor", "AppearanceOverlayColor", kColorTransformer},
        {outlets_.layerResourceView, "overlayOpacity", "AppearanceOverlayOpacity", nullptr},
        {outlets_.previewView, "backgroundColor", "AppearanceBackgroundColor", kColorTransformer},
        {outlets_.previewCoordinatesView, "hidden", "InterfaceShowPreviewCoordinates", kNegateTransformer},
        {outlets_.previewCoordinatesView, "coordinatesColor", "AppearanceCoordinatesColor", kColorTransformer},
        {outlets_.previewCoordinatesView, "coordinatesOpacity", "AppearanceCoordinatesOpacity", nullptr},
        {outlets_.previewGridView, "hidden", "InterfaceShowPreviewGrid", kNegateTransformer},
        {outlets_.previewGridView, "gridColor", "AppearanceGridColor", kColorTransformer},
        {outlets_.previewGridView, "gridOpacity", "AppearanceGridOpacity", nullptr},
        {outlets_.previewGridView, "gridSpacing", "AppearanceGridSpacing", nullptr},
        {outlets_.resourceTableView, "cellColor", "AppearanceBackgroundColor", kColorTransformer},
        {outlets_.resourceTableView, "selectionColor", "AppearanceSelectionColor", kColorTransformer},
    }};
    for (const auto& binding : table) {
        // Copied out, so the callback captures the values themselves rather than a reference into
        // the table, which ends when bindViews returns.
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

// Each handler is a member function called on this with the notification dropped. Clicks inside
// and outside the marquee both go to marqueeClicked. The destructor removes this observer before
// anything else.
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
    contentObservers_->observe([this](const platform::KeyValueChange& change) { observeValueForKeyPath(change); });
}

// The bundle lies two levels above the resource path: for /p/Contents/Resources it is /p. The
// localized label and the version are joined with no separator, so any space must come from the
// localized text.
void MainController::setVersionText() {
    const platform::Bundle bundle(resourcePath_.parent_path().parent_path());
    outlets_.aboutVersionTextField->setText(
        QString::fromStdString(platform::LocalizedString("Version") + bundle.version()));
}

// Each of the four checks logs one line per problem it finds, and none of them stops the load.
void MainController::connectCommands() {
    // A name of the file that nothing here answers leaves its control dead
    // or unbound; the console says which at load.
    for (const QString& selector : connectCommandsByName(*outlets_.window, *this))
        platform::logFormat("MainController: loadWindow: no slot %@ for a control of Glyphwright.ui",
                            selector.toStdString());
    for (const QString& key : unregisteredSettingKeys(*outlets_.window, settings_))
        platform::logFormat("MainController: loadWindow: no default for the setting %@ of a control of Glyphwright.ui",
                            key.toStdString());
    for (const QString& child : missingOptionalOutlets(outlets_))
        platform::logFormat("MainController: loadWindow: no %@ in Glyphwright.ui", child.toStdString());
    // The properties box is the box of the inspector controls, whose gwContent properties are
    // checked there.
    for (const QString& problem : interfacePropertyProblems(*outlets_.window, outlets_.propertiesBox))
        platform::logFormat("MainController: loadWindow: %@ in Glyphwright.ui", problem.toStdString());
}

void MainController::setHostVersion(std::int32_t major, std::int32_t minor) {
    state_._hostMajorVersion = major;
    state_._hostMinorVersion = minor;
}

// Only the pointer is kept, so the pixels must stay valid while the run uses them. The signal
// emitted at the end reaches enableByLayerName once awakeFromNib has connected it.
void MainController::setLayer(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                              std::int32_t rowBytes, const char* name) {
    state_._layerImage = pixels;
    state_._layerWidth = width;
    state_._layerHeight = height;
    state_._layerRowBytes = rowBytes;
    state_._layerName = name;
    setLayerNameIsAvailable();
}

// Runs before each run: an optional reset of defaults, clearing the filter type so a plain close
// hands nothing to the host, the welcome alert while SaveFileCount is zero, and the preset menu
// only while it is not initialized; then the table, inspector and views are refreshed before the
// window shows.
void MainController::showWindow() {
    if (optionKeyHeld()) {
        // The alternate button, "OK", resets.
        if (platform::ShowAlert("DefaultsReset", "Cancel", "OK", "DefaultsResetDescription") == 0)
            resetEditorDefaults(settings_, resourcePath_);
    }
    state_._filterType = kFilterTypeNone;
    const std::string presetPathSetting = settings_.stringValue("InterfacePresetPath");
    if (settings_.value("SaveFileCount").toInt64() == 0)
        platform::ShowAlert("GlyphwrightWelcome", "OK", nullptr, "GlyphwrightWelcomeDescription");
    if (!state_._presetInitialized) {
        presets().refreshPresetMenu();
        // An empty saved path selects the default preset.
        if (!presetPathSetting.empty()) presets().setPresetMenuSelectionWithPath(presetPathSetting);
        else presets().setPresetMenuSelectionDefault();
        presets().refreshPresetMenuSelection();
    }
    changePreset();
    outlets_.resourceTableView->reloadData();
    // Column 0 and row 0 are selected first, so the refreshes that follow start from the first
    // row.
    outlets_.resourceTableView->setSelectedResourceColumn(0);
    outlets_.resourceTableView->selectRow(0);
    refreshInspector();
    refreshResourceViews();
    changeCaptureMode();
    outlets_.window->show();
    outlets_.window->raise();
    outlets_.window->activateWindow();
    outlets_.window->unsetCursor();
}

// A set optionKeySource_ alone decides the answer; otherwise Alt is read from the live keyboard
// state, not from the last event.
bool MainController::optionKeyHeld() const {
    if (optionKeySource_) return optionKeySource_();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

// A normal close, so windowShouldClose can still refuse it through the discard prompt.
void MainController::closeFilter() {
    if (outlets_.window) outlets_.window->close();
}

// close() sends its close event at once, so the flag covers this close alone and windowShouldClose
// skips the prompt for it. An absent or hidden window is left alone.
void MainController::closeWindowUnasked() {
    if (!outlets_.window || !outlets_.window->isVisible()) return;
    closingUnasked_ = true;
    outlets_.window->close();
    closingUnasked_ = false;
}

// Returning false makes WindowDelegate ignore the close event. An accepted discard clears the
// modified mark, so the prompt is not asked again.
bool MainController::windowShouldClose() {
    if (closingUnasked_) return true;
    // An apply command has set its code before it asks the window to close.
    const auto purpose = state_._filterType != kFilterTypeNone ? PresetStore::DiscardPurpose::kApply
                                                               : PresetStore::DiscardPurpose::kCloseWindow;
    if (!presets().checkDiscardPreset(purpose)) return false;
    presets().setIsModifiedPreset(false);
    return true;
}

// Runs for every accepted close, unasked ones included. The saved preset path is what showWindow
// selects on the next run.
void MainController::windowWillClose() {
    emit runStopped();
    settings_.setValue("InterfacePresetPath", presets().presetPath().string());
    settings_.save();
    state_._isDone = true;
}

void MainController::windowDidBecomeMain() { setWindowAbove(true); }

void MainController::windowDidResignMain() { setWindowAbove(false); }

// Returns early when the flag is already as asked, so repeated activations change nothing.
// overrideWindowFlags only records the flags on the widget; the native handle, once it exists,
// takes them directly.
void MainController::setWindowAbove(bool above) {
    if (!outlets_.window || outlets_.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above) return;
    // Changing the flag through the widget would recreate (and hide) the
    // window; the native window takes the new level in place.
    const Qt::WindowFlags flags = outlets_.window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above);
    outlets_.window->overrideWindowFlags(flags);
    if (QWindow* handle = outlets_.window->windowHandle()) handle->setFlags(flags);
}

}  // namespace gw::editor

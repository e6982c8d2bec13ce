#pragma once
// The editor's one window controller. It loads the interface file
// "Glyphwright.ui", owns the views it creates, holds the document and the
// run's layer (its ControllerState), and carries out every command of the
// window.
//
// Commands are slots without arguments (QObject::sender() is the control
// that sent them, null when called directly). The interface file names each
// command's slot in the dynamic property "gwSelector" of its action, button
// or pop-up; loading connects every such control to the slot of that name,
// or disables it when the controller has no such slot.
//
// One section per command family; each family adds its declarations only
// inside its own section and implements them in its own MainController*.cpp.
//
// Names: the outlets (WindowOutlets) and the fields of the state
// (ControllerState, most with a leading underscore) keep the names of the
// window's design; the controller's own members end in an underscore.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glyphwright/documents/RGBAImage.hpp"
#include "glyphwright/editor/core/ContentObservers.hpp"
#include "glyphwright/editor/core/ControllerState.hpp"
#include "glyphwright/editor/core/EditingHooks.hpp"
#include "glyphwright/editor/core/PresetStore.hpp"
#include "glyphwright/editor/core/ResourceArrayController.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"
#include "glyphwright/editor/window/WindowOutlets.hpp"
#include "glyphwright/editor/window/Workspace.hpp"
#include "glyphwright/platform/settings.hpp"

class QAction;
class QFileDialog;

namespace gw::editor {

class AboutAnimation;
class GroupInspector;
class ReportPane;
class SoundPlayer;
class TableImageCache;

class MainController : public QObject, public BQResourceTableDataSource, public BQResourceTableDelegate {
    Q_OBJECT

    // First, so that it is made before and goes after every member that uses it.
    ControllerState state_;

public:
    // Lifecycle

    // resourcePath: the editor bundle's Resources folder (interface file,
    // defaults, strings, images, sound). Registers the defaults with settings.
    MainController(platform::Settings& settings, std::filesystem::path resourcePath, QObject* parent = nullptr);
    ~MainController() override;

    const std::filesystem::path& resourcePath() const { return resourcePath_; }

    // Loads the interface file once; false (after the console line) when it
    // cannot be loaded. Then the outlets are set.
    bool loadWindow();
    const WindowOutlets& outlets() const { return outlets_; }
    // The document, the editing flags, the apply code and the run's layer.
    ControllerState& state() { return state_; }
    const ControllerState& state() const { return state_; }
    void setHostVersion(std::int32_t major, std::int32_t minor);
    // Kept without copying: valid only until the run ends.
    void setLayer(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                  const char* name);
    // Starts a run: the defaults reset with Alt, the welcome alert, the
    // preset, the views, then the window in front.
    void showWindow();
    std::int32_t filterType() const { return state_._filterType; }
    bool isDone() const { return state_._isDone; }

    // The window's delegate.
    bool windowShouldClose();
    void windowWillClose();
    void windowDidBecomeMain();
    void windowDidResignMain();

    // Who answers whether Alt (the Option key) is held; tests set it.
    void setOptionKeySource(std::function<bool()> source) { optionKeySource_ = std::move(source); }

    // Where the help topics, presets and folders are opened; tests record.
    void setWorkspace(std::shared_ptr<Workspace> workspace) { workspace_ = std::move(workspace); }
    Workspace& workspace() const { return *workspace_; }

    // Closes the window without its close prompt, keeping the preset's
    // unsaved changes: how a run ends when nobody is there to answer.
    void closeWindowUnasked();

public slots:
    void closeFilter();

signals:
    // The window has closed: the run's event loop stops.
    void runStopped();

private:
    // The document as the views share it (the controller's own array).
    std::shared_ptr<BQResourceContentArray> sharedResourceContentArray();
    // Whether Alt (the Option key) is held.
    bool optionKeyHeld() const;
    // loadWindow's steps once the file is read: the outlets, then
    // awakeFromNib, which calls the rest.
    void findOutlets();
    void awakeFromNib();
    void createViews();
    void bindViews();
    void observeNotifications();
    void observeContent();
    void setVersionText();
    void connectCommands();
    void setWindowAbove(bool above);

    // Settings

public slots:
    void showOptions();
    void acceptOptions();
    void cancelOptions();
    void showAbout();
    void acceptAbout();
    void updateReports();
    void openWebTopic();

public:
    // The about sheet's hidden animation (with Alt), once the window is loaded.
    AboutAnimation& aboutAnimation() { return *aboutAnimation_; }
    void setSoundPlayer(std::shared_ptr<SoundPlayer> player) { soundPlayer_ = std::move(player); }

private:
    // The web address of a help topic (InterfaceWebTopic); empty outside 0 to 7.
    static std::string webTopicAddress(std::int32_t topic);

    // Refresh

public:
    // The preview, the marquee, the ratio text and the report, for the selected slot.
    void refreshResourceViews();
    // The marquee shows the selected slot and stays in sight.
    void refreshMarqueeView();
    void refreshReport();

private:
    // Lays out a new preview image: fitted, or at the current scale.
    void refreshPreviewView();
    // What the editing commands, the preset store and an open ask of the window alike.
    std::unique_ptr<WindowRefresh> windowRefresh_;

    // Resource content commands

public slots:
    void buildResourceAll();
    void buildResourceGroup();
    void buildResource();
    void updateResourceAll();
    void clearResourceAll();
    void clearResourceGroup();
    void clearResource();
    void changePreviewMode();
    void addResourceGroup();
    void removeResourceGroup();

public:
    bool layerNameIsAvailable() const;

signals:
    void layerNameIsAvailableChanged();

private:
    // A group's or a slot's observed property is about to change or changed
    // (the twenty key paths; both notices come).
    void observeValueForKeyPath(const platform::KeyValueChange& change);
    // Stores nothing: announces layerNameIsAvailableChanged, so that what
    // follows the layer name reads it again (a new layer has come).
    void setLayerNameIsAvailable();
    // The first built image, largest group first; null when nothing is built.
    documents::RGBAImageRef iconImage() const;
    // What the editing commands work on: this controller's document, the
    // array controller, the settings and the window.
    EditingContext editingContext();
    // Controls whose "gwEnabledBy" is "layerNameIsAvailable" are enabled
    // only while the layer has a name.
    void enableByLayerName();
    std::unique_ptr<EditingHooks> editingHooks_;

    // Capture and stepping

public slots:
    void changeCaptureMode();
    void previousMarquee();
    void nextMarquee();
    void nudgeMarqueeUp();
    void nudgeMarqueeDown();
    void nudgeMarqueeLeft();
    void nudgeMarqueeRight();
    void stepMarqueeUp();
    void stepMarqueeDown();
    void stepMarqueeLeft();
    void stepMarqueeRight();
    void stepMarqueeReset();
    void setStandardSize();

public:
    // The selected group's size against the smallest group's.
    QString ratio() const;

private:
    // The views' notifications.
    void marqueeMoved();
    void marqueeClicked();
    void originMoved();
    void coordinatesPointMoved();
    void coordinatesRectMoved();
    // The step size in whole pixels, as its fields show it; any integer.
    std::int32_t stepWidth() const;
    std::int32_t stepHeight() const;
    void setStepWidth(std::int32_t width);
    void setStepHeight(std::int32_t height);
    // The standard sizes, the step fields and the ratio text, once loaded.
    void awakeCapture();
    void refreshStepFields();

    // Resource table

public:
    int numberOfRowsInTableView(BQResourceTableView& table) override;
    QVariant tableViewObjectValue(BQResourceTableView& table, const BQTableColumn& column, int row) override;
    bool tableViewIsValidForResourceColumn(BQResourceTableView& table, int resourceColumn, int row) override;
    bool tableViewIsCloneForResourceColumn(BQResourceTableView& table, int resourceColumn, int row) override;
    void tableViewSelectionDidChange(BQResourceTableView& table) override;
    void tableViewResourceSelectionDidChange(const platform::Notification& notification) override;
    void tableViewDidClickTableColumn(BQResourceTableView& table, const BQTableColumn& column) override;
    // An image larger than 32 pixels on a side becomes a 32 by 32 stretched copy.
    static QImage tableImage(const QImage& image);

private:
    // The table's columns: size, state, then the 32-, 8-, 4- and 1-bit slots.
    void awakeTable();
    // The cell images, made once per slot image.
    std::shared_ptr<TableImageCache> tableImages_;

    // Group inspector

private:
    // The selected group's size, state, name and slots, editable (GroupInspector.cpp).
    std::unique_ptr<GroupInspector> groupInspector_;

    // Scale and zoom

public slots:
    void captureZoomIn();
    void captureZoomOut();
    void captureZoomReset();
    void captureZoomToView();
    void previewZoomIn();
    void previewZoomOut();
    void previewZoomReset();
    void previewZoomToView();
    // Pass on to the capture or preview command by InterfaceViewMode.
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void zoomToView();
    void swapViewMode();
    void toggleInspector();

public:
    // Shows the run's layer in the capture area at the stored scale.
    void setImage(const documents::RGBAImageRef& image);
    void refreshInspector();
    void resizeCaptureViewToScale(QSizeF scale);

private:
    // The power of two between 1/32 and 32 at which the image fits.
    static QSizeF scaleForImageSize(const QSizeF& imageSize, const QSizeF& availableSize);
    QSizeF bestScaleForCapture() const;
    QSizeF bestScaleForPreview() const;
    void resizePreviewViewToScale(QSizeF scale);
    // A new image of exactly that size with the whole image stretched onto it.
    static QImage scaledImageFromImage(const QImage& image, const QSize& size);
    void dispatchZoom(void (MainController::*capture)(), void (MainController::*preview)());
    // The view mode shows in the window: the area the zoom commands act on
    // is framed in the highlight colour, and with neither area the zoom
    // commands that pass on are greyed out. Follows InterfaceViewMode.
    void awakeZoom();
    void showViewMode(std::int32_t viewMode);

    // Presets

public slots:
    void changePreset();
    void refreshPresets();
    void showPresets();
    void savePreset();
    void saveAsPreset();
    void newPreset();
    void acceptSavePreset();
    void cancelSavePreset();

public:
    // The user's preset folder and the menu as the preset rules keep them.
    PresetStore& presets() { return *presetStore_; }

private:
    friend class PresetWindowHooks;
    // Made with the controller: the rules behind the preset commands.
    void makePresetStore();
    void showPresetMenu(const PresetMenu& menu);
    void enablePresetSave();
    std::unique_ptr<PresetHooks> presetHooks_;
    std::unique_ptr<PresetStore> presetStore_;
    // The presets again in the menu bar, with their key equivalents.
    std::vector<QPointer<QAction>> presetMenuActions_;

    // Apply

public slots:
    void applyResourceAll();
    void applyResourceGroup();
    void applyResource();
    void applyPreset();

public:
    // The composed output image for the apply code; null for none.
    documents::RGBAImageRef image();

private:
    // Sets the code and asks the window to close; a refused close clears it.
    void applyAndClose(std::int32_t filterType);

    // Report

public:
    // The report template "Report.html" of the bundle (a plain one when it cannot be read).
    QString loadTemplate() const;

private:
    // Built again only when the report would read differently.
    std::shared_ptr<ReportPane> reportPane_;

    // Naming

public slots:
    void updateSaveName();

private:
    void showSaveSummary(std::int32_t fileCount);

    // Save and open

public slots:
    void saveIcon();
    void openIcon();
    void setAllSaveFormats();
    void clearAllSaveFormats();
    void chooseFolder();
    void showOutputFolder();

public:
    // The save and open panels while they are up; null otherwise.
    QFileDialog* savePanel() const;
    QFileDialog* openPanel() const;

signals:
    // A save is about to start: whatever shows iconImage() reads it again.
    void iconImageChanged();

private:
    void saveIconSheetEnded(std::int32_t returnCode, const std::string& path);
    void openIconSheetEnded(std::int32_t returnCode, const std::string& path);
    void releaseSaveAccessory();
    QPointer<QFileDialog> savePanel_;
    QPointer<QFileDialog> openPanel_;
    QString standardSaveTitle_;

    // Held for every family.

private:
    // Set by loadWindow (the array controller is made with the controller).
    WindowOutlets outlets_;
    platform::Settings& settings_;
    std::filesystem::path resourcePath_;
    std::unique_ptr<QMainWindow> interface_;
    std::unique_ptr<AboutAnimation> aboutAnimation_;
    std::shared_ptr<Workspace> workspace_;
    std::shared_ptr<SoundPlayer> soundPlayer_;
    std::vector<platform::Settings::Binding> bindings_;
    // Made with the controller, observing once the window is loaded.
    std::unique_ptr<ContentObservers> contentObservers_;
    std::unique_ptr<QObject> windowEvents_;
    std::vector<std::unique_ptr<QObject>> panelDelegates_;
    std::function<bool()> optionKeySource_;
    bool closingUnasked_ = false;
};

}  // namespace gw::editor

/*
 * Drives the viewer window. It holds the Image being shown and the index of the representation
 * previewed, and it feeds the status table through StatusTableModel, which calls back
 * numberOfRowsInTableView and objectValueForTableColumn. Files arrive through the open panel, the
 * Open Recent menu, a drop posted as a notification, or a direct applicationOpenFile call; each
 * route ends in applicationOpenFile, and all but the direct call also note the file as recent.
 * awakeFromNib sets up the colours, and applicationDidFinishLaunching registers the drop observer
 * and shows the start image. Closing the watched window calls the terminate service.
 */
#include "glyphwright/viewer/app/main_controller.hpp"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <array>
#include <filesystem>

#include "glyphwright/platform/color_text.hpp"
#include "glyphwright/platform/console_log.hpp"
#include "glyphwright/viewer/app/color_well.hpp"
#include "glyphwright/viewer/app/icon_image_view.hpp"
#include "glyphwright/viewer/app/named_images.hpp"
#include "glyphwright/viewer/app/recent_documents.hpp"
#include "glyphwright/viewer/app/status_table_model.hpp"
#include "glyphwright/viewer/app/viewer_settings.hpp"
#include "glyphwright/viewer/file_icon_image.hpp"

namespace gw::viewer {
namespace {

// The types opened as images; any other file shows its icon.
constexpr std::array<std::string_view, 6> kImageFileTypes = {"ico", "icns", "bmp", "png", "tif", "tiff"};

std::filesystem::path toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The extension comes with its dot, which is erased before comparing. For example, "photo.PNG"
// gives "PNG", which matches "png" without regard to case. A file with no extension is never an
// image type.
bool isImageFileType(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (extension.empty()) return false;
    extension.erase(0, 1);
    return std::ranges::any_of(kImageFileTypes,
                               [&](std::string_view type) { return equalsIgnoringCase(type, extension); });
}

}  // namespace

// The table model is a child of the controller, so it is deleted with it. The selection model only
// exists after setModel, so its connect has to follow that call.
MainController::MainController(ViewerOutlets outlets, ViewerServices services, QObject* parent)
    : QObject(parent), outlets_(outlets), watchedWindow_(outlets.window), services_(std::move(services)) {
    tableModel_ = new StatusTableModel(this);
    tableModel_->setDataSource(this);
    outlets_.statusTableView->setModel(tableModel_);
    connect(outlets_.statusTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    connect(outlets_.openAction, &QAction::triggered, this, &MainController::openIcon);
    connect(outlets_.colorWell, &ColorWell::colorPicked, this, &MainController::setBackgroundColor);
    // A colour only tried in the picker shows in the preview and is not stored.
    connect(outlets_.colorWell, &ColorWell::colorPreviewed, this,
            [this](ColorWell* sender) { outlets_.iconImageView->setBackgroundColor(sender->color()); });
    if (services_.recentDocuments) {
        connect(services_.recentDocuments, &RecentDocuments::changed, this, &MainController::rebuildOpenRecentMenu);
        rebuildOpenRecentMenu();  // the documents of earlier runs
    }
    outlets_.window->installEventFilter(this);
}

// The observer is removed first, so a later drop notification cannot reach a destroyed controller
// through the lambda that captured this.
MainController::~MainController() {
    gw::platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

// A missing setting is passed on as nullopt, not as an empty string, and colorFromLooseText
// decides the colour for that case.
QColor MainController::colorFromString(const std::optional<std::string>& text) {
    const gw::platform::Color c =
        gw::platform::colorFromLooseText(text ? std::optional<std::string_view>(*text) : std::nullopt);
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                            static_cast<float>(c.alpha));
}

// Converting to RGB first means a colour picked in another colour spec is stored as the same four
// RGB and alpha components.
std::string MainController::stringFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return gw::platform::colorToFixedText({rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()});
}

void MainController::awakeFromNib() {
    QWidget* central = outlets_.window->centralWidget();
    QPalette palette = central->palette();
    // The tiled 8x8 "Background" pattern becomes the Window brush, which shows because the central
    // widget fills its background automatically.
    palette.setBrush(QPalette::Window, QBrush(namedImage(QStringLiteral("Background"))));
    central->setPalette(palette);
    const QColor color = colorFromString(services_.settings->stringForKey(kBackgroundColorKey));
    outlets_.colorWell->setColor(color);
    outlets_.iconImageView->setBackgroundColor(color);
}

void MainController::applicationDidFinishLaunching() {
    gw::platform::NotificationCenter::defaultCenter().addObserver(
        this, kIconImageViewUpdate, nullptr, [this](const gw::platform::Notification& n) { iconFileUpdate(n); });
    // The start image holds exactly one representation, so index 0 is valid for setPreview.
    imageToView_ = Image{{bitmapFromImage(namedImage(QStringLiteral("Glyphscope")))}};
    currentView_ = 0;
    setPreview();
    tableModel_->reloadData();
}

void MainController::openIcon() {
    // The dialog deletes itself on close and opens window-modal with open(), so openIcon returns
    // at once and the result arrives in the finished lambda.
    auto* panel = new QFileDialog(outlets_.window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QDialog::finished, this, [this, panel](int result) {
        const QStringList files = panel->selectedFiles();
        // An accepted dialog maps to 1 and anything else to 0; only the first selected file is
        // passed on.
        openIconSheetEnded(result == QDialog::Accepted ? 1 : 0, files.isEmpty() ? QString() : files.front());
    });
    panel->open();
}

void MainController::openIconSheetEnded(int returnCode, const QString& path) {
    if (returnCode != 1 || path.isEmpty()) return;
    applicationOpenFile(path);
    noteRecentDocument(path);
}

bool MainController::applicationOpenFile(const QString& path) {
    // The old image, file name and preview are cleared first, so a failed open leaves an empty
    // view rather than the previous file.
    imageToView_.reset();
    outlets_.filenameTextField->setText(QFileInfo(QDir::cleanPath(path)).fileName());
    outlets_.iconImageView->setImage({});

    const std::filesystem::path file = toPath(path);
    if (isImageFileType(file)) {
        imageToView_ = services_.registry->imageWithContentsOfFile(file);
        // A decoded image with no representations counts as a failure, so the file falls back to
        // the icon the system shows for it.
        if (imageToView_ && imageToView_->representations.empty()) imageToView_.reset();
    }
    // Files of other types and image files that could not be decoded both reach this fallback.
    if (!imageToView_) imageToView_ = fileIconImage(file.string(), *services_.iconProvider);
    if (!imageToView_) {
        // The window alone would not say why it stays empty.
        gw::platform::logFormat("Glyphscope: cannot read %@", file.string());
        // The rows of the released image must not stay on screen.
        tableModel_->reloadData();
        return false;
    }
    // The model reset drops the selection. Selecting row 0 then runs tableViewSelectionDidChange,
    // and the setPreview that follows shows row 0 whether or not that signal fires.
    currentView_ = 0;
    tableModel_->reloadData();
    selectRow(0);
    setPreview();
    return true;
}

void MainController::iconFileUpdate(const gw::platform::Notification& notification) {
    const auto found = notification.userInfo.find(kIconImageViewUpdateFilename);
    // A notification without the filename key, or with a value that is not a string, is ignored.
    if (found == notification.userInfo.end() || !found->second.isString()) return;
    const QString path = QFile::decodeName(QByteArray::fromStdString(found->second.toString()));
    applicationOpenFile(path);
    noteRecentDocument(path);
}

void MainController::setPreview() {
    // currentView_ is -1 when nothing is selected, and it may point past a new, shorter image;
    // both cases leave the preview unchanged.
    if (!imageToView_ || currentView_ < 0 || currentView_ >= static_cast<int>(imageToView_->representations.size())) {
        return;
    }
    outlets_.iconImageView->setImage(imageFromBitmap(imageToView_->representations[currentView_]));
}

int MainController::numberOfRowsInTableView() const {
    return imageToView_ ? static_cast<int>(imageToView_->representations.size()) : 0;
}

QVariant MainController::objectValueForTableColumn(const QString& identifier, int row) const {
    // The index column counts from 1, so row 0 shows 1. It needs no image.
    if (identifier == QLatin1String("index")) return row + 1;
    if (identifier != QLatin1String("size") && identifier != QLatin1String("depth")) return {};
    if (!imageToView_ || row < 0 || row >= static_cast<int>(imageToView_->representations.size())) return {};
    const BitmapRep& rep = imageToView_->representations[row];
    if (identifier == QLatin1String("size")) {
        if (rep.pixelsWide == 0) return QString();  // an image of no known size
        return QStringLiteral("%1 x %2").arg(rep.pixelsWide).arg(rep.pixelsHigh);
    }
    // For a representation that could not be decoded, the depth column shows a note instead of a
    // depth. Otherwise it shows, for example, "8-bit" when the depth property is present, and is
    // blank when it is not.
    if (rep.property(kUndecodedImage)) return tr("cannot be decoded");
    const auto depth = rep.property(kXPIconImageDepth);
    return depth ? QStringLiteral("%1-bit").arg(*depth) : QString();
}

void MainController::tableViewSelectionDidChange() {
    const QModelIndexList rows = outlets_.statusTableView->selectionModel()->selectedRows();
    // The table allows only single-row selection, so the front entry is the only selected row.
    currentView_ = rows.isEmpty() ? -1 : rows.front().row();
    if (currentView_ < 0) {
        outlets_.iconImageView->setImage({});  // nothing chosen, nothing shown
        return;
    }
    setPreview();
}

void MainController::setBackgroundColor(ColorWell* sender) {
    if (!sender) return;
    // Only a colour that has been picked is written to the settings, in the fixed text form that
    // colorFromString reads back at start.
    services_.settings->setString(kBackgroundColorKey, stringFromColor(sender->color()));
    outlets_.iconImageView->setBackgroundColor(sender->color());
}

void MainController::windowWillClose() {
    if (services_.terminate) services_.terminate();
}

bool MainController::eventFilter(QObject* watched, QEvent* event) {
    // Close events of other objects pass through. The event is never consumed, so the window still
    // closes normally after terminate is called.
    if (watched == outlets_.window && event->type() == QEvent::Close) windowWillClose();
    return QObject::eventFilter(watched, event);
}

void MainController::noteRecentDocument(const QString& path) {
    if (services_.recentDocuments) services_.recentDocuments->noteNewRecentDocumentURL(QUrl::fromLocalFile(path));
}

// The menu is rebuilt whole each time the list changes. Each action captures its own path by
// value, so it outlives the loop.
void MainController::rebuildOpenRecentMenu() {
    if (!outlets_.openRecentMenu || !services_.recentDocuments) return;
    outlets_.openRecentMenu->clear();
    for (const QUrl& url : services_.recentDocuments->urls()) {
        const QString path = url.toLocalFile();
        QAction* action = outlets_.openRecentMenu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            applicationOpenFile(path);
            noteRecentDocument(path);
        });
    }
}

void MainController::selectRow(int row) {
    const QModelIndex index = tableModel_->index(row, 0);
    // An out-of-range row, such as row 0 of an empty table, gives an invalid index and selects
    // nothing.
    if (!index.isValid()) return;
    // Also the current row, so that the arrow keys move on from it.
    outlets_.statusTableView->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace gw::viewer

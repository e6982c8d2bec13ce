#pragma once

#include <QColor>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <string>

#include "glyphwright/platform/mac/icon_provider.hpp"
#include "glyphwright/platform/notification_center.hpp"
#include "glyphwright/viewer/app/main_window.hpp"
#include "glyphwright/viewer/bitmap_rep.hpp"
#include "glyphwright/viewer/image_rep_registry.hpp"

namespace gw::viewer {

class RecentDocuments;
class StatusTableModel;
class ViewerSettings;

// What the controller needs besides its window.
struct ViewerServices {
    const ImageRepRegistry* registry = nullptr;
    gw::platform::mac::IconProvider* iconProvider = nullptr;
    ViewerSettings* settings = nullptr;
    RecentDocuments* recentDocuments = nullptr;
    // Ends the program; closing the window calls it.
    std::function<void()> terminate;
};

// Glyphscope's application controller: opens files, lists their images and
// shows the chosen one.
class MainController : public QObject {
    Q_OBJECT

public:
    // Connects the window's actions, table and preview to the controller.
    MainController(ViewerOutlets outlets, ViewerServices services, QObject* parent = nullptr);
    ~MainController() override;

    static QColor colorFromString(const std::optional<std::string>& text);
    static std::string stringFromColor(const QColor& color);

    void awakeFromNib();
    void applicationDidFinishLaunching();

    void openIcon();
    void openIconSheetEnded(int returnCode, const QString& path);
    // Opens a file; true when an image is shown.
    bool applicationOpenFile(const QString& path);
    void iconFileUpdate(const gw::platform::Notification& notification);
    void setPreview();

    int numberOfRowsInTableView() const;
    QVariant objectValueForTableColumn(const QString& identifier, int row) const;
    void tableViewSelectionDidChange();

    void setBackgroundColor(ColorWell* sender);
    void windowWillClose();

    const std::optional<Image>& imageToView() const { return imageToView_; }
    int currentView() const { return currentView_; }
    const ViewerOutlets& outlets() const { return outlets_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteRecentDocument(const QString& path);
    void rebuildOpenRecentMenu();
    void selectRow(int row);

    std::optional<Image> imageToView_;
    int currentView_ = 0;
    ViewerOutlets outlets_;
    QPointer<QMainWindow> watchedWindow_;  // may go before the controller
    ViewerServices services_;
    StatusTableModel* tableModel_ = nullptr;
};

}  // namespace gw::viewer

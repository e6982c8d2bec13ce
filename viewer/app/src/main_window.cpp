/*
 * Builds the viewer window in code and returns it, owned through a unique_ptr, together with the
 * outlets the controller connects to: the Open action, the Open Recent menu, the read-only file
 * name field, the colour well, the status table and the icon view. All widgets are parented to the
 * central widget, so they live as long as the window. The Open button triggers the menu's action,
 * so the controller listens to one signal for both.
 */
#include "glyphwright/viewer/app/main_window.hpp"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "glyphwright/viewer/app/color_well.hpp"
#include "glyphwright/viewer/app/icon_image_view.hpp"

namespace gw::viewer {

MainWindow buildMainWindow() {
    MainWindow built{std::make_unique<QMainWindow>(), {}};
    ViewerOutlets& outlets = built.outlets;
    QMainWindow* window = built.window.get();
    window->setObjectName(QStringLiteral("window"));
    window->setWindowTitle(QStringLiteral("Glyphscope"));
    outlets.window = window;

    QMenu* fileMenu = window->menuBar()->addMenu(QObject::tr("&File"));
    outlets.openAction = fileMenu->addAction(QObject::tr("&Open..."));
    outlets.openAction->setShortcut(QKeySequence::Open);
    outlets.openRecentMenu = fileMenu->addMenu(QObject::tr("Open &Recent"));
    fileMenu->addSeparator();
    QAction* closeAction = fileMenu->addAction(QObject::tr("&Close"));
    closeAction->setShortcut(QKeySequence::Close);
    // Close only closes the window. The controller's event filter sees that Close event and calls
    // its terminate service.
    QObject::connect(closeAction, &QAction::triggered, window, &QWidget::close);

    auto* central = new QWidget(window);
    // Automatic fill is needed for the Window brush that awakeFromNib sets in the palette to be
    // painted at all.
    central->setAutoFillBackground(true);
    window->setCentralWidget(central);

    auto* openButton = new QPushButton(QObject::tr("Open..."), central);
    QObject::connect(openButton, &QPushButton::clicked, outlets.openAction, &QAction::trigger);
    outlets.filenameTextField = new QLineEdit(central);
    outlets.filenameTextField->setObjectName(QStringLiteral("filenameTextField"));
    outlets.filenameTextField->setReadOnly(true);
    outlets.colorWell = new ColorWell(central);
    outlets.colorWell->setObjectName(QStringLiteral("colorWell"));

    outlets.statusTableView = new QTableView(central);
    outlets.statusTableView->setObjectName(QStringLiteral("statusTableView"));
    // With one row at most selected, the controller can take the first selected row as the current
    // representation.
    outlets.statusTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    outlets.statusTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    outlets.statusTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outlets.statusTableView->verticalHeader()->hide();
    outlets.statusTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    outlets.statusTableView->setMinimumWidth(240);

    outlets.iconImageView = new IconImageView(central);
    outlets.iconImageView->setObjectName(QStringLiteral("iconImageView"));
    outlets.iconImageView->setMinimumSize(300, 300);
    // Without accepting drops, the view would never get the dragEnterEvent that opens files.
    outlets.iconImageView->setAcceptDrops(true);

    auto* top = new QHBoxLayout;
    top->addWidget(openButton);
    top->addWidget(outlets.filenameTextField, 1);
    top->addWidget(new QLabel(QObject::tr("Background:"), central));
    top->addWidget(outlets.colorWell);
    auto* body = new QHBoxLayout;
    body->addWidget(outlets.statusTableView);
    // A stretch factor of 1 gives all extra width to the icon view, while the table keeps at least
    // 240 pixels.
    body->addWidget(outlets.iconImageView, 1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    window->resize(640, 420);
    return built;
}

}  // namespace gw::viewer

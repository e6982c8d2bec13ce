// Glyphscope: opens icon and image files and lists every image they hold.
#include <QApplication>
#include <QFile>
#include <QMainWindow>

#include <memory>

#include "glyphwright/platform/qt/qt_icon_provider.hpp"
#include "glyphwright/viewer/app/main_controller.hpp"
#include "glyphwright/viewer/app/main_window.hpp"
#include "glyphwright/viewer/app/recent_documents.hpp"
#include "glyphwright/viewer/app/viewer_settings.hpp"

int main(int argc, char* argv[]) {
    using namespace gw::viewer;
    ImageRepRegistry registry;
    registerViewerImageReps(registry);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphscope"));
    auto iconProvider = std::make_shared<gw::platform::qt::QtIconProvider>();
    gw::platform::mac::SetIconProvider(iconProvider);
    ViewerSettings settings;
    RecentDocuments recentDocuments(&settings);

    const MainWindow main = buildMainWindow();
    const auto& window = main.window;
    MainController controller(
        main.outlets, {&registry, iconProvider.get(), &settings, &recentDocuments, [] { QCoreApplication::quit(); }});
    controller.awakeFromNib();
    window->show();
    controller.applicationDidFinishLaunching();
    // Files named on the command line open in turn, as files handed over by the desktop.
    const QStringList paths = QApplication::arguments().mid(1);
    for (const QString& path : paths) controller.applicationOpenFile(path);
    return QApplication::exec();
}

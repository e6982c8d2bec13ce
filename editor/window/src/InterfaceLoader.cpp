/*
 * Loads a Designer file through a loader that builds the editor's own view classes, and builds
 * NumberField wherever the file names QSpinBox. The root is handed back only if it is a main
 * window; otherwise problem says why. missingOptionalOutlets walks the outlet table and names each
 * optional outlet that reads null in the given outlets.
 */
#include "InterfaceLoader.hpp"

#include <QFile>
#include <QMainWindow>
#include <QUiLoader>
#include <functional>
#include <map>

#include "NumberField.hpp"
#include "OutletTable.hpp"
#include "glyphwright/editor/views/BQBackgroundView.hpp"
#include "glyphwright/editor/views/BQClickableImageView.hpp"
#include "glyphwright/editor/views/BQResourceTableView.hpp"

namespace gw::editor {
namespace {

class EditorUiLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        // The map is built once, on the first call, and shared by later loads. A class name that
        // is not in the map falls through to QUiLoader's own widgets.
        static const std::map<QString, std::function<QWidget*(QWidget*)>> editorViews{
            {"BQBackgroundView", [](QWidget* p) { return new BQBackgroundView(p); }},
            {"BQClickableImageView", [](QWidget* p) { return new BQClickableImageView(p); }},
            {"BQResourceTableView", [](QWidget* p) { return new BQResourceTableView(p); }},
            // Every number field takes what is typed (NumberField.hpp).
            {"QSpinBox", [](QWidget* p) { return new NumberField(p); }},
        };
        if (const auto found = editorViews.find(className); found != editorViews.end()) {
            QWidget* widget = found->second(parent);
            // The file's object name is set here, because the window's lookups find each view by
            // that name.
            widget->setObjectName(name);
            return widget;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

}  // namespace

std::unique_ptr<QMainWindow> loadInterfaceFile(const std::filesystem::path& file, QString* problem) {
    QFile device(QString::fromStdString(file.string()));
    if (!device.open(QIODevice::ReadOnly)) {
        if (problem) *problem = device.errorString();
        return nullptr;
    }
    EditorUiLoader loader;
    // The root is owned from here on, so a root of the wrong type is deleted, with its children,
    // on the early return.
    std::unique_ptr<QWidget> root(loader.load(&device));
    if (!root) {
        if (problem) *problem = loader.errorString();
        return nullptr;
    }
    auto* window = qobject_cast<QMainWindow*>(root.get());
    if (!window) {
        if (problem) *problem = QStringLiteral("the root is not a main window");
        return nullptr;
    }
    // Ownership moves from the QWidget pointer to the QMainWindow one. Releasing first keeps the
    // object from being deleted twice.
    root.release();
    return std::unique_ptr<QMainWindow>(window);
}

QStringList missingOptionalOutlets(const WindowOutlets& outlets) {
    QStringList missing;
    for (const OutletEntry& outlet : kOutletTable) {
        // Required outlets are never listed here; an optional one is listed when its getter reads
        // null, named by class and table name.
        if (outlet.need == OutletNeed::optional && !outlet.get(outlets))
            missing.append(QLatin1String(outlet.type->className()) + u' ' + QLatin1String(outlet.name));
    }
    return missing;
}

}  // namespace gw::editor

// Icon files that current tools write: PNG streams in element types the
// document readers leave alone still list in the viewer's table.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTableView>

#include <memory>

#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "glyphwright/viewer/app/icon_image_view.hpp"
#include "glyphwright/viewer/app/main_controller.hpp"
#include "glyphwright/viewer/app/recent_documents.hpp"
#include "glyphwright/viewer/app/viewer_settings.hpp"
#include "qt_test_environment.hpp"

namespace gw::viewer {
namespace {

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

class NoIcons : public gw::mac::IconProvider {
public:
    std::vector<gw::mac::RgbaPixels> IconForPath(const std::string&) override { return {}; }
};

std::vector<std::uint8_t> Png(std::uint32_t side) {
    return gw::mac::EncodeIcnsElementPng(std::vector<std::uint8_t>(std::size_t{side} * side * 4, 0x99), side, side)
        .value();
}

TEST(IcnsOfOtherPrograms, EveryPngElementIsARowWithItsSize) {
    ::gw::testing::TemporaryFolder folder;
    ImageRepRegistry registry;
    registerViewerImageReps(registry);
    NoIcons icons;
    ViewerSettings settings{folder.path() / "config" / "Glyphscope.plist"};
    RecentDocuments recent;
    MainWindow built = buildMainWindow();
    MainController controller(built.outlets, ViewerServices{&registry, &icons, &settings, &recent, [] {}});
    controller.awakeFromNib();
    controller.applicationDidFinishLaunching();

    gw::mac::IconFamily family;
    family.SetElement(gw::mac::FourCC("icp4"), Png(16));
    family.SetElement(gw::mac::FourCC("ic07"), Png(128));
    family.SetElement(gw::mac::FourCC("ic10"), Png(1024));
    const auto path = folder.write("Modern.icns", family.Bytes());
    ASSERT_TRUE(controller.applicationOpenFile(QString::fromStdString(path.string())));

    const QAbstractItemModel* model = built.outlets.statusTableView->model();
    ASSERT_EQ(model->rowCount(), 3);
    const char* const sizes[] = {"16 x 16", "128 x 128", "1024 x 1024"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model->index(row, 0).data().toString(), QString::number(row + 1));
        EXPECT_EQ(model->index(row, 1).data().toString(), sizes[row]);
        EXPECT_EQ(model->index(row, 2).data().toString(), "");
    }
    EXPECT_EQ(built.outlets.iconImageView->image().size(), QSize(16, 16));
}

}  // namespace
}  // namespace gw::viewer

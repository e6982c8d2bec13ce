/*
 * Checks that QtIconProvider turns the current icon theme's icon for a path into square RGBA
 * images, one per size the theme holds. A fixture can install a small theme in a temporary folder
 * and restores the previous theme search paths and name after each test. Without a theme the
 * provider's sizes must match GenericIconProvider's, and missing paths yield nothing either way.
 */
#include "glyphwright/platform/qt/qt_icon_provider.hpp"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include <fstream>

#include "qt_test_environment.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace gw::platform::qt {
namespace {

using ::gw::testing::TemporaryFolder;

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new gw::viewer::testing::QtEnvironment);

// Besides collecting widths, checks that every image is square and that its buffer holds exactly
// width * height * 4 bytes.
std::vector<std::uint32_t> sidesOf(const std::vector<gw::platform::mac::RgbaPixels>& images) {
    std::vector<std::uint32_t> sides;
    for (const auto& image : images) {
        EXPECT_EQ(image.width, image.height);
        EXPECT_EQ(image.rgba.size(), std::size_t{image.width} * image.height * 4);
        sides.push_back(image.width);
    }
    return sides;
}

// Restores the icon theme that a test replaces.
class QtIconProviderTest : public ::testing::Test {
protected:
    // Theme settings are process-wide in QIcon, so they are put back to avoid leaking the test
    // theme into later tests.
    void TearDown() override {
        QIcon::setThemeSearchPaths(savedPaths_);
        QIcon::setThemeName(savedTheme_);
    }
    // A theme whose every icon exists at 16 and 48 pixels, in one colour.
    void installTheme() {
        const auto root = folder.path() / "icons" / "gwtest";
        std::filesystem::create_directories(root);
        std::ofstream(root / "index.theme")
            << "[Icon Theme]\nName=gwtest\nDirectories=16x16/mimetypes,48x48/mimetypes\n\n"
               "[16x16/mimetypes]\nSize=16\nType=Fixed\n\n"
               "[48x48/mimetypes]\nSize=48\nType=Fixed\n";
        for (int side : {16, 48}) {
            const auto dir = root / (std::to_string(side) + "x" + std::to_string(side)) / "mimetypes";
            std::filesystem::create_directories(dir);
            QImage image(side, side, QImage::Format_RGBA8888);
            image.fill(QColor(10, 200, 30));
            for (const char* name : {"text-plain", "text-x-generic", "application-octet-stream", "unknown"}) {
                image.save(QString::fromStdString((dir / (std::string(name) + ".png")).string()));
            }
        }
        QIcon::setThemeSearchPaths({QString::fromStdString((folder.path() / "icons").string())});
        QIcon::setThemeName(QStringLiteral("gwtest"));
    }

    TemporaryFolder folder;
    QtIconProvider provider;

private:
    // Captured when the fixture is constructed, before any test replaces the theme.
    QStringList savedPaths_ = QIcon::themeSearchPaths();
    QString savedTheme_ = QIcon::themeName();
};

TEST_F(QtIconProviderTest, DrawsTheThemeIconAtEverySizeItHas) {
    installTheme();
    const auto file = folder.path() / "notes.txt";
    std::ofstream(file) << "text";
    const auto images = provider.IconForPath(file.string());
    EXPECT_EQ(sidesOf(images), (std::vector<std::uint32_t>{16, 48}));
    ASSERT_FALSE(images.empty());
    // The 16-pixel image comes first; its centre pixel (8, 8) starts at byte (8 * 16 + 8) * 4 =
    // 544.
    const std::uint8_t* centre = images[0].rgba.data() + (8 * 16 + 8) * 4;
    EXPECT_EQ((std::array<int, 4>{centre[0], centre[1], centre[2], centre[3]}), (std::array<int, 4>{10, 200, 30, 255}));
}

TEST_F(QtIconProviderTest, WithoutAThemeTheGenericIconAnswers) {
    QIcon::setThemeName(QString());
    const auto file = folder.path() / "notes.txt";
    std::ofstream(file) << "text";
    gw::platform::mac::GenericIconProvider generic;
    // A folder also gets an icon without a theme.
    EXPECT_EQ(sidesOf(provider.IconForPath(file.string())), sidesOf(generic.IconForPath(file.string())));
    EXPECT_FALSE(provider.IconForPath(folder.path().string()).empty());
}

// A path that does not exist yields an empty list whether or not a theme is installed.
TEST_F(QtIconProviderTest, MissingPathsHaveNoIcon) {
    installTheme();
    EXPECT_TRUE(provider.IconForPath((folder.path() / "nothing-here").string()).empty());
    QIcon::setThemeName(QString());
    EXPECT_TRUE(provider.IconForPath((folder.path() / "nothing-here").string()).empty());
}

}  // namespace
}  // namespace gw::platform::qt

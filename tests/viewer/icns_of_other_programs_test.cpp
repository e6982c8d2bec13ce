// Icon files that other tools write: PNG streams in element types the
// document readers leave alone, and the JPEG 2000 streams of older tools,
// list in the viewer's table; an element that cannot be decoded is a row
// that says so.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTableView>

#include <memory>

#include "glyphwright/platform/mac/icon_family.hpp"
#include "glyphwright/platform/mac/png_codec.hpp"
#include "glyphwright/testing/jpeg2000_streams.hpp"
#include "glyphwright/testing/temporary_folder.hpp"
#include "glyphwright/viewer/image_rep_registry.hpp"
#include "glyphwright/viewer/app/icon_image_view.hpp"
#include "glyphwright/viewer/app/main_controller.hpp"
#include "glyphwright/viewer/app/recent_documents.hpp"
#include "glyphwright/viewer/app/viewer_settings.hpp"
#include "qt_test_environment.hpp"

namespace gw::viewer {
namespace {

// Registered during static initialisation so the Qt environment is set up before any test here
// runs; gtest owns and deletes the object.
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

// Gives no icon for any path, so the controller is shown no file icons.
class NoIcons : public gw::platform::mac::IconProvider {
public:
    std::vector<gw::platform::mac::RgbaPixels> IconForPath(const std::string&) override { return {}; }
};

// Builds a side by side square with every byte 0x99, alpha included, encoded as an icns PNG
// element; the pixel count is computed in size_t.
std::vector<std::uint8_t> Png(std::uint32_t side) {
    return gw::platform::mac::EncodeIcnsElementPng(std::vector<std::uint8_t>(std::size_t{side} * side * 4, 0x99), side,
                                                   side)
        .value();
}

// Members are initialised in declaration order. folder comes before settings, whose file is
// folder/config/Glyphscope.plist, and built comes before controller, which takes its outlets. The
// constructor body runs after all of them.
class IcnsOfOtherPrograms : public ::testing::Test {
protected:
    // Mirrors application start-up before each test opens a file: awakeFromNib first, then
    // applicationDidFinishLaunching.
    IcnsOfOtherPrograms() {
        registerViewerImageReps(registry);
        controller.awakeFromNib();
        controller.applicationDidFinishLaunching();
    }

    ::gw::testing::TemporaryFolder folder;
    ImageRepRegistry registry;
    NoIcons icons;
    ViewerSettings settings{folder.path() / "config" / "Glyphscope.plist"};
    RecentDocuments recent;
    MainWindow built = buildMainWindow();
    // The last service is a callback that does nothing here.
    MainController controller{built.outlets, ViewerServices{&registry, &icons, &settings, &recent, [] {}}};
};

// Three PNG elements give three rows in element order. Column 0 numbers the rows from 1, and
// column 1 shows "W x H". Column 2, which marks undecodable elements, stays empty.
TEST_F(IcnsOfOtherPrograms, EveryPngElementIsARowWithItsSize) {
    gw::platform::mac::IconFamily family;
    family.SetElement(gw::platform::mac::FourCC("icp4"), Png(16));
    family.SetElement(gw::platform::mac::FourCC("ic07"), Png(128));
    family.SetElement(gw::platform::mac::FourCC("ic10"), Png(1024));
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
    // After opening, the view shows the first row's 16 by 16 image.
    EXPECT_EQ(built.outlets.iconImageView->image().size(), QSize(16, 16));
}

// Opaque colour that differs in every channel, so premultiplying changes
// nothing and a swapped channel shows.
std::vector<std::uint8_t> OpaqueArtwork(std::uint32_t side) {
    // Pixel (x, y) is (x, 3y, x xor y, 255), each cut to eight bits. For example, x = 5, y = 2
    // gives (5, 6, 7, 255), and y = 100 gives a green of 300 - 256 = 44.
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 3),
                                     static_cast<std::uint8_t>(x ^ y), 255});
        }
    }
    return rgba;
}

// Seven elements give six rows. is32 with its s8mk mask makes one 16 by 16 row, then ic07, ic08,
// ic09, ic10 and xyzw make one row each. The JPEG 2000 data comes both as a JP2 file and as a bare
// codestream.
TEST_F(IcnsOfOtherPrograms, Jpeg2000ElementsAreRowsAndUndecodableOnesAreMarked) {
    using gw::testing::Jpeg2000Container;
    gw::platform::mac::IconFamily family;
    family.SetData(gw::platform::mac::FourCC("is32"), std::vector<std::uint8_t>(16 * 16 * 4, 0x40));
    family.SetData(gw::platform::mac::FourCC("s8mk"), std::vector<std::uint8_t>(16 * 16, 0xFF));
    family.SetElement(gw::platform::mac::FourCC("ic07"), Png(128));
    const auto art256 = OpaqueArtwork(256);
    family.SetElement(gw::platform::mac::FourCC("ic08"),
                      gw::testing::EncodeJpeg2000(art256, 256, 256, Jpeg2000Container::kJp2File));
    family.SetElement(gw::platform::mac::FourCC("ic09"),
                      gw::testing::EncodeJpeg2000(OpaqueArtwork(512), 512, 512, Jpeg2000Container::kCodestream));
    auto cut = gw::testing::EncodeJpeg2000(OpaqueArtwork(64), 64, 64, Jpeg2000Container::kCodestream);
    // Halving keeps the header, so the fifth row still shows 64 by 64 but is marked as
    // undecodable.
    cut.resize(cut.size() / 2);
    family.SetElement(gw::platform::mac::FourCC("ic10"), cut);  // its header whole, its data cut
    // Too short to give any size, so the sixth row has an empty size column.
    family.SetElement(gw::platform::mac::FourCC("xyzw"), {0xFF, 0x4F, 0xFF, 0x51, 0x00});  // a header cut short
    const auto path = folder.write("Older.icns", family.Bytes());

    const auto image = registry.imageWithContentsOfFile(path);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->representations.size(), 6u);
    // Representation 2 is the ic08 element, and it must equal the artwork byte for byte.
    EXPECT_EQ(image->representations[2].rgba, art256);

    ASSERT_TRUE(controller.applicationOpenFile(QString::fromStdString(path.string())));
    const QAbstractItemModel* model = built.outlets.statusTableView->model();
    ASSERT_EQ(model->rowCount(), 6);
    const struct {
        const char* size;
        const char* depth;
    } rows[] = {{"16 x 16", ""},
                {"128 x 128", ""},
                {"256 x 256", ""},
                {"512 x 512", ""},
                {"64 x 64", "cannot be decoded"},
                {"", "cannot be decoded"}};
    for (int row = 0; row < 6; ++row) {
        // Adds the row to any failure message below.
        SCOPED_TRACE(row);
        EXPECT_EQ(model->index(row, 0).data().toString(), QString::number(row + 1));
        EXPECT_EQ(model->index(row, 1).data().toString(), rows[row].size);
        EXPECT_EQ(model->index(row, 2).data().toString(), rows[row].depth);
    }
    // A marked row shows nothing; the next image shows again.
    built.outlets.statusTableView->selectRow(4);
    // Index 4 is the cut ic10 element.
    EXPECT_TRUE(built.outlets.iconImageView->image().isNull());
    built.outlets.statusTableView->selectRow(3);
    // Index 3 is the 512 by 512 ic09 codestream.
    EXPECT_EQ(built.outlets.iconImageView->image().size(), QSize(512, 512));
}

TEST_F(IcnsOfOtherPrograms, Jpeg2000ElementsTooCostlyToDecodeAreMarkedAsUndecodable) {
    for (const auto& c : gw::testing::Jpeg2000WorkCases()) {
        SCOPED_TRACE(c.name);
        gw::platform::mac::IconFamily family;
        // ic04 is used for 16-pixel cases and ic10 for the rest, so the expected side follows from
        // the element type.
        family.SetElement(c.side == 16 ? gw::platform::mac::FourCC("ic04") : gw::platform::mac::FourCC("ic10"),
                          c.stream);
        // Each case overwrites the same file.
        const auto image = registry.imageWithContentsOfFile(folder.write("Costly.icns", family.Bytes()));
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->representations.size(), 1u);
        const BitmapRep& rep = image->representations[0];
        // Refused or decoded, the row has the size of the element's type.
        EXPECT_EQ(rep.pixelsWide, static_cast<int>(c.side));
        // A case has pixels exactly when it expects a decode, and kUndecodedImage is set exactly
        // when it has none.
        EXPECT_EQ(rep.hasPixels(), c.outcome == gw::testing::Jpeg2000Outcome::kDecoded);
        EXPECT_EQ(rep.property(kUndecodedImage).has_value(), !rep.hasPixels());
    }
}

TEST_F(IcnsOfOtherPrograms, AFileOf1024Jpeg2000ElementsDecodesWhatItsWorkBudgetPays) {
    const auto path = folder.write("Many.icns", gw::testing::IcnsOf1024Jpeg2000Elements());
    ASSERT_TRUE(controller.applicationOpenFile(QString::fromStdString(path.string())));
    const QAbstractItemModel* model = built.outlets.statusTableView->model();
    // Every element is a row, decoded or not.
    ASSERT_EQ(model->rowCount(), 1024);
    // 24 streams of 2^18 units of work each fill the family's budget.
    for (const int row : {0, 23}) {
        EXPECT_EQ(model->index(row, 1).data().toString(), "16 x 16") << row;
        EXPECT_EQ(model->index(row, 2).data().toString(), "") << row;
    }
    for (const int row : {24, 1023}) {
        EXPECT_EQ(model->index(row, 1).data().toString(), "") << row;
        EXPECT_EQ(model->index(row, 2).data().toString(), "cannot be decoded") << row;
    }
}

}  // namespace
}  // namespace gw::viewer

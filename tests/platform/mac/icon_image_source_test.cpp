#include "glyphwright/platform/mac/icon_image_source.hpp"

#include <gtest/gtest.h>

#include "glyphwright/platform/mac/icon_provider.hpp"

namespace gw::mac {
namespace {

TEST(IconImageSource, ListsFullColourImagesOfTheFamilyItself) {
  IconFamily family;
  std::vector<std::uint8_t> xrgb(32 * 32 * 4, 0);
  for (std::size_t i = 0; i < xrgb.size(); i += 4) xrgb[i + 1] = 200;
  family.SetData(FourCC("il32"), xrgb);
  family.SetData(FourCC("l8mk"), std::vector<std::uint8_t>(32 * 32, 0x80));
  family.SetData(FourCC("icl8"), std::vector<std::uint8_t>(32 * 32, 5));
  family.SetData(FourCC("ic08"), std::vector<std::uint8_t>(256 * 256 * 4, 0xFF));
  IconFamily variant;
  variant.SetData(FourCC("is32"), std::vector<std::uint8_t>(16 * 16 * 4, 0));
  family.SetVariant(kOpenDropVariant, variant);

  IconImageSource source(family.Bytes());
  ASSERT_EQ(source.Count(), 2u);
  EXPECT_EQ(source.ImageAt(0).width, 32u);
  EXPECT_EQ(source.ImageAt(0).bitsPerPixel, 32u);
  EXPECT_EQ(source.ImageAt(1).width, 256u);

  auto premultiplied = source.DrawPremultipliedRGBA(0);
  ASSERT_EQ(premultiplied.size(), 32u * 32u * 4u);
  // 200 * 128 / 255 rounded.
  EXPECT_EQ(premultiplied[0], 100);
  EXPECT_EQ(premultiplied[3], 0x80);
  auto straight = source.StraightRGBA(0);
  EXPECT_EQ(straight[0], 200);
}

TEST(IconImageSource, UnreadableBytesGiveNoImages) {
  IconImageSource source(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'});
  EXPECT_EQ(source.Count(), 0u);
  EXPECT_TRUE(source.DrawPremultipliedRGBA(0).empty());
}

TEST(GenericIconProvider, GivesDocumentAndFolderIconsAndNoneForMissingPaths) {
  GenericIconProvider provider;
  const auto folderImages = provider.IconForPath("/");
  ASSERT_FALSE(folderImages.empty());
  EXPECT_TRUE(provider.IconForPath("/nonexistent/gw/path").empty());
  auto family = IconFamilyFromImages(folderImages);
  EXPECT_NE(family.Find(FourCC("il32")), nullptr);
  EXPECT_NE(family.Find(FourCC("l8mk")), nullptr);
  EXPECT_NE(family.Find(FourCC("ic08")), nullptr);
  IconImageSource source(family);
  EXPECT_EQ(source.Count(), folderImages.size());
}

}  // namespace
}  // namespace gw::mac

// The app icon: drawn at every size the platforms ask for, a full-bleed variant whose picture
// stays inside the circle a phone's mask keeps, a rounded one with clear corners, and the face
// of the game's character on its card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/art/AppIcon.hpp"
#include "app/art/PictureArt.hpp"
#include "platform/PngPacker.hpp"
#include "support/TestPaths.hpp"

namespace {

const uint8_t* At(const engine::Bitmap& b, int x, int y) {
  return &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
}

int ColourGap(const uint8_t* a, const uint8_t* b) {
  int gap = 0;
  for (int c = 0; c < 3; ++c)
    gap = std::max(gap, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
  return gap;
}

PictureArt ShippedArt() {
  PictureArt art(ShippedDataDir());
  EXPECT_TRUE(art.LoadCharacters());
  return art;
}

struct IconCase {
  int size;
  AppIcon::Shape shape;
};

class AppIconSizes : public ::testing::TestWithParam<IconCase> {};

TEST_P(AppIconSizes, FullBleedIconsKeepThePictureInsideTheMaskAndRoundedOnesClearTheCorners) {
  const IconCase c = GetParam();
  const engine::Bitmap icon = AppIcon::Draw(ShippedArt(), c.size, c.shape);
  ASSERT_EQ(icon.width, c.size);
  ASSERT_EQ(icon.height, c.size);
  ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(c.size) * c.size * 4);
  const float mid = c.size / 2.0f;
  EXPECT_EQ(At(icon, c.size / 2, c.size / 2)[3], 255);
  if (c.shape == AppIcon::Shape::FullBleed) {
    // Opaque everywhere (an iPhone puts black under clear pixels), and outside the kept circle
    // only the backdrop: each pixel there matches the left edge of its row.
    int stray = 0;
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) {
        ASSERT_EQ(At(icon, x, y)[3], 255) << x << "," << y;
        const float r = std::hypot(x + 0.5f - mid, y + 0.5f - mid);
        if (r > 0.4f * c.size + 1 && ColourGap(At(icon, x, y), At(icon, 0, y)) > 12) ++stray;
      }
    EXPECT_EQ(stray, 0) << "pixels of the picture outside the mask's circle";
  } else {
    for (auto [x, y] :
         {std::pair{0, 0}, {c.size - 1, 0}, {0, c.size - 1}, {c.size - 1, c.size - 1}})
      EXPECT_EQ(At(icon, x, y)[3], 0) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(PlatformSizes, AppIconSizes,
                         ::testing::Values(IconCase{48, AppIcon::Shape::Rounded},
                                           IconCase{192, AppIcon::Shape::Rounded},
                                           IconCase{512, AppIcon::Shape::Rounded},
                                           IconCase{180, AppIcon::Shape::FullBleed},
                                           IconCase{192, AppIcon::Shape::FullBleed},
                                           IconCase{512, AppIcon::Shape::FullBleed}));

TEST(AppIcon, ShowsTheCharactersFaceOnItsCard) {
  const engine::Bitmap withFace = AppIcon::Draw(ShippedArt(), 192, AppIcon::Shape::FullBleed);
  const engine::Bitmap noFace = AppIcon::Draw(PictureArt(), 192, AppIcon::Shape::FullBleed);
  // The face fills the card's upper middle; without the character there is only paper.
  int differ = 0;
  for (int y = 70; y < 100; ++y)
    for (int x = 80; x < 112; ++x)
      if (ColourGap(At(withFace, x, y), At(noFace, x, y)) > 40) ++differ;
  EXPECT_GT(differ, 30 * 32 / 2);
}

// The manifest's 192 px icon is what a browser fetches beside the game on a first visit: its file
// stays a few kilobytes, every pixel within a few steps of the drawn icon.
TEST(AppIcon, TheManifestsIconPacksSmallAndLooksTheSame) {
  const engine::Bitmap icon = AppIcon::Draw(ShippedArt(), 192, AppIcon::Shape::Rounded);
  const engine::Bitmap packed = engine::PngPacker::FewerColours(icon, 256);
  EXPECT_LE(engine::PngPacker::Encode(packed).size(), 8u * 1024);
  double total = 0;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) {
      const uint8_t *a = At(icon, x, y), *b = At(packed, x, y);
      ASSERT_EQ(a[3] == 0, b[3] == 0) << x << "," << y;
      if (a[3] == 0) continue;
      total += std::max(ColourGap(a, b), std::abs(a[3] - b[3]));
    }
  EXPECT_LT(total / (192 * 192), 1.0) << "the mean step from the drawn colours";
}

}  // namespace

// The small PNG files of the app icons: every kind of picture comes back from a PNG reader pixel
// for pixel, the deflate stream reads back byte for byte, and fewer colours keep clear pixels
// clear, opaque ones opaque and a smooth gradient free of bands.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <cstdlib>
#include <functional>
#include <set>

#include "platform/PngPacker.hpp"
#include "platform/Random.hpp"

using engine::Bitmap;
using engine::PngPacker;

namespace {

Bitmap Picture(int w, int h, const std::function<std::array<int, 4>(int, int)>& colour) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int v : colour(x, y))
        b.rgba.push_back(static_cast<uint8_t>(v));
  return b;
}

// The file read back by an independent PNG reader, as RGBA; its colour type in `type`.
Bitmap Decoded(const std::vector<uint8_t>& png, int& type) {
  Bitmap b;
  type = png.size() > 25 ? png[25] : -1;
  int n = 0;
  unsigned char* px =
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &b.width, &b.height, &n, 4);
  if (!px) return b;
  b.rgba.assign(px, px + static_cast<size_t>(b.width) * b.height * 4);
  stbi_image_free(px);
  return b;
}

int Distinct(const Bitmap& b) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i < b.rgba.size(); i += 4)
    seen.insert(b.rgba[i] | b.rgba[i + 1] << 8 | b.rgba[i + 2] << 16 |
                static_cast<uint32_t>(b.rgba[i + 3]) << 24);
  return static_cast<int>(seen.size());
}

struct PictureCase {
  const char* what;
  Bitmap picture;
  int type;  // 3 indexed, 2 RGB, 6 RGBA
};

TEST(PngPacker, EveryKindOfPictureReadsBackPixelForPixel) {
  engine::Random random(7);
  const PictureCase cases[] = {
      {"one pixel",
       Picture(1, 1,
               [](int, int) {
                 return std::array{9, 8, 7, 255};
               }),
       3},
      {"one colour, long runs",
       Picture(300, 7,
               [](int, int) {
                 return std::array{40, 36, 64, 255};
               }),
       3},
      {"a few colours, clear and see-through ones among them",
       Picture(37, 23,
               [](int x, int y) {
                 return std::array{x % 4 * 40, y % 5 * 10, 5, x == 0 ? 0 : (y % 3 ? 255 : 128)};
               }),
       3},
      {"exactly 256 colours",
       Picture(16, 16,
               [](int x, int y) {
                 return std::array{x * 16, y * 16, 77, 255};
               }),
       3},
      {"257 colours, opaque",
       Picture(257, 3,
               [](int x, int y) {
                 return std::array{x % 256, x / 256, y, 255};
               }),
       2},
      {"noise with alpha",
       Picture(61, 45,
               [&](int, int) {
                 return std::array{random.Range(0, 256), random.Range(0, 256), random.Range(0, 256),
                                   random.Range(0, 256)};
               }),
       6},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> png = PngPacker::Encode(c.picture);
    int type = -1;
    const Bitmap back = Decoded(png, type);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(back.width, c.picture.width);
    EXPECT_EQ(back.height, c.picture.height);
    EXPECT_TRUE(back.rgba == c.picture.rgba);
  }
  EXPECT_TRUE(PngPacker::Encode(Bitmap{}).empty());
  EXPECT_FALSE(PngPacker::Write("/nonexistent/folder/x.png", cases[0].picture));
}

TEST(PngPacker, TheDeflateStreamReadsBackByteForByte) {
  engine::Random random(11);
  std::vector<uint8_t> noise(70000), repeats, text;
  for (uint8_t& v : noise)
    v = static_cast<uint8_t>(random.Range(0, 256));
  // Matches of every length up to the longest, at distances up to the whole window.
  for (int k = 0; k < 3000; ++k)
    repeats.push_back(static_cast<uint8_t>(k % 251));
  for (int k = 0; k < 120000; ++k)
    repeats.push_back(repeats[repeats.size() - 1 - (k % 32700)]);
  for (int k = 0; k < 5000; ++k)
    for (const char* w = "the card on the left "; *w; ++w)
      text.push_back(static_cast<uint8_t>(*w + (k % 7 == 0)));
  const std::vector<uint8_t> inputs[] = {noise, repeats, text, {}};
  for (const std::vector<uint8_t>& input : inputs) {
    const std::vector<uint8_t> z = PngPacker::Compress(input.data(), input.size());
    int size = 0;
    // The stream's two header bytes and its checksum wrap a raw deflate stream.
    char* back = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(z.data()),
                                         static_cast<int>(z.size()), &size);
    ASSERT_NE(back, nullptr) << input.size();
    EXPECT_TRUE(std::vector<uint8_t>(back, back + size) == input) << input.size();
    std::free(back);
  }
  EXPECT_LT(PngPacker::Compress(repeats.data(), repeats.size()).size(), repeats.size() / 20);
}

TEST(PngPacker, FewerColoursKeepClearAndOpaquePixelsAndLeaveAGradientWithoutBands) {
  // A two-colour gradient under a see-through edge and clear corners: far more than 256
  // colours, as the icons' backdrops are.
  const Bitmap picture = Picture(200, 120, [](int x, int y) {
    const int a = (x < 4 && y < 4) ? 0 : (x == 199 ? 90 + y : 255);
    return std::array{43 + (x * 60) / 199, 36 + (y * 50) / 119, 64 + ((x + y) * 30) / 318, a};
  });
  ASSERT_GT(Distinct(picture), 256);
  const Bitmap fewer = PngPacker::FewerColours(picture, 256);
  EXPECT_LE(Distinct(fewer), 256);
  // The opaque gradient within a step or two; the see-through edge (a pixel's soft rim in an
  // icon) within a few more.
  int worst = 0, worstEdge = 0;
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    const uint8_t *p = &picture.rgba[i], *q = &fewer.rgba[i];
    ASSERT_EQ(p[3] == 0, q[3] == 0) << i / 4;
    ASSERT_EQ(p[3] == 255, q[3] == 255) << i / 4;
    if (p[3] == 0) continue;
    int& into = p[3] == 255 ? worst : worstEdge;
    for (int k = 0; k < 4; ++k)
      into = std::max(into, std::abs(p[k] - q[k]));
  }
  EXPECT_LE(worst, 3) << "a step this large shows as a band";
  EXPECT_LE(worstEdge, 8);

  // Few colours already: unchanged, but every clear pixel the same clear colour.
  Bitmap few = Picture(10, 10, [](int x, int y) {
    return std::array{x % 3 * 50, 9, y % 2 * 80, x == 5 ? 0 : 255};
  });
  const Bitmap same = PngPacker::FewerColours(few, 256);
  for (int y = 0; y < 10; ++y)
    for (int k = 0; k < 4; ++k)
      few.rgba[(y * 10 + 5) * 4 + k] = 0;
  EXPECT_TRUE(same.rgba == few.rgba);
  EXPECT_LE(Distinct(PngPacker::FewerColours(picture, 2)), 2);
}

}  // namespace

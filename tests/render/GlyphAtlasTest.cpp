// Text from the game's TrueType font: measured, wrapped and aligned inside its rectangle.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/GlyphAtlas.hpp"
#include "support/TestPaths.hpp"

using engine::GlyphAtlas;
using engine::GlyphQuad;
using engine::ScreenRect;

namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GlyphAtlasTest : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT in SetUp keeps the test's body from running, so the tests can use
  // atlas_ without checking it.
  void SetUp() override {
    if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    atlas_ = std::make_unique<GlyphAtlas>(kFont);
    ASSERT_TRUE(atlas_->ok());
  }
  std::unique_ptr<GlyphAtlas> atlas_;
};

void Extent(const std::vector<GlyphQuad>& qs, float& x0, float& y0, float& x1, float& y1) {
  // The bounds start inside out, so the first quad sets all four. With no quads they stay that
  // way, x0 at 1e9 and x1 at -1e9.
  x0 = y0 = 1e9f;
  x1 = y1 = -1e9f;
  for (const GlyphQuad& q : qs) {
    x0 = std::min(x0, q.x0);
    y0 = std::min(y0, q.y0);
    x1 = std::max(x1, q.x1);
    y1 = std::max(y1, q.y1);
  }
}
}  // namespace

TEST_F(GlyphAtlasTest, WidthGrowsWithTheTextAndTheFontSize) {
  float a = atlas_->Measure("Mia", 40), b = atlas_->Measure("Mia Leo", 40);
  EXPECT_GT(a, 30);
  EXPECT_GT(b, a);
  EXPECT_NEAR(atlas_->Measure("Mia", 80), 2 * a, 0.5f);
  EXPECT_EQ(atlas_->Measure("", 40), 0);
}

TEST_F(GlyphAtlasTest, LongHintsWrapInsideTheirWidth) {
  const std::string hint = "Mia wants the seat by the window, next to Leo";
  ScreenRect r{100, 100, 400, 300};
  // At 4000 pixels wide the hint stays on one line, which gives the height and the number of
  // letters to compare the wrapped layout with.
  auto one = atlas_->Layout(hint, 40, {100, 100, 4000, 300}, 0, 2, true);
  auto wrapped = atlas_->Layout(hint, 40, r, 0, 2, true);
  float x0, y0, x1, y1, ox0, oy0, ox1, oy1;
  Extent(wrapped, x0, y0, x1, y1);
  Extent(one, ox0, oy0, ox1, oy1);
  // The right edge is 100 + 400 = 500, with one pixel allowed for rounding.
  EXPECT_LE(x1, r.x + r.width + 1);
  EXPECT_GT(y1 - y0, (oy1 - oy0) * 2) << "the hint should take several lines";
  EXPECT_EQ(wrapped.size(), one.size()) << "wrapping loses no letter";
}

TEST_F(GlyphAtlasTest, AlignmentPlacesTheTextInItsRectangle) {
  ScreenRect r{0, 0, 600, 200};
  struct Case {
    int ax, ay;
  };
  // The horizontal and vertical settings move together, so three of the nine combinations are
  // tried. In a rectangle 600 by 200 the middle lies at 300, 100.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    float x0, y0, x1, y1;
    Extent(atlas_->Layout("Coins", 50, r, c.ax, c.ay), x0, y0, x1, y1);
    if (c.ax == 0) {
      EXPECT_NEAR(x0, 0, 8);
    }
    if (c.ax == 1) {
      EXPECT_NEAR((x0 + x1) / 2, 300, 8);
    }
    if (c.ax == 2) {
      EXPECT_NEAR(x1, 600, 8);
    }
    if (c.ay == 0) {
      EXPECT_LT(y0, 30);
    }
    if (c.ay == 1) {
      EXPECT_NEAR((y0 + y1) / 2, 100, 15);
    }
    if (c.ay == 2) {
      EXPECT_GT(y1, 170);
    }
  }
}

TEST(GlyphAtlasDecode, BrokenUtf8ReadsAsQuestionMarks) {
  // Eight bytes make five code points. C3 A9 gives 3 * 64 + 0x29 = 0xE9, and FF can never occur in
  // UTF-8, so it alone becomes '?'. The letter after \xFF must not be a hex digit, or the compiler
  // would read it as part of the escape.
  auto cps = GlyphAtlas::Decode("a\xC3\xA9\xFFz\xE2\x80\xA6");
  ASSERT_EQ(cps.size(), 5u);
  EXPECT_EQ(cps[0], 'a');
  EXPECT_EQ(cps[1], 0xE9u);
  EXPECT_EQ(cps[2], static_cast<uint32_t>('?'));
  EXPECT_EQ(cps[3], 'z');
  EXPECT_EQ(cps[4], 0x2026u);
}

TEST(GlyphAtlasMissing, AMissingFontIsReportedNotFatal) {
  GlyphAtlas a("/nonexistent/font.ttf");
  EXPECT_FALSE(a.ok());
  EXPECT_EQ(a.Measure("x", 40), 0);
  EXPECT_TRUE(a.Layout("x", 40, {0, 0, 100, 100}, 1, 1).empty());
}

// In steps of one glyph, of a share, and of all at once, of the whole font and of one that lacks
// all but ASCII (each glyph it lacks drawn as the first of them).
TEST_F(GlyphAtlasTest, AnAtlasBakedInStepsIsTheOneBakedAtOnce) {
  const std::string ascii = FixturesDir() + "/fonts/DejaVuSans-ascii.ttf";
  for (const std::string& font : {std::string(kFont), ascii}) {
    const GlyphAtlas whole(font);
    ASSERT_TRUE(whole.ok()) << font;
    // With 203 glyphs these shares take 203, 5 and 1 steps; for 48 that is (203 + 47) / 48 = 5,
    // the last step being a short one.
    for (int share : {1, 48, 500}) {
      SCOPED_TRACE(font + ", " + std::to_string(share) + " a step");
      GlyphAtlas stepped(font, GlyphAtlas::InSteps{});
      EXPECT_FALSE(stepped.ok()) << "whole before its last step";
      // Counting starts at 1 because the call that finishes the bake returns true and so never
      // reaches the loop's body.
      int steps = 1;
      while (!stepped.BakeStep(share))
        ++steps;
      ASSERT_TRUE(stepped.ok());
      EXPECT_EQ(steps, (203 + share - 1) / share);
      EXPECT_EQ(stepped.height(), whole.height());
      EXPECT_TRUE(stepped.pixels() == whole.pixels());
      // The same glyphs in the same places: letters, a mark, a Latin-1 letter, one outside the
      // atlas ('?').
      const std::string text = "Rosa \xE2\x80\x94 caf\xC3\xA9 \xE2\x98\x83";
      const auto a = whole.Layout(text, 32, {0, 0, 400, 100}, 0, 0);
      const auto b = stepped.Layout(text, 32, {0, 0, 400, 100}, 0, 0);
      // Must stop the test on a mismatch, as the loop below indexes b by the size of a.
      ASSERT_EQ(a.size(), b.size());
      for (size_t k = 0; k < a.size(); ++k) {
        // One texture coordinate across, one down and a screen position are compared exactly: the
        // stepped bake has to pack and measure each glyph just as the whole one does.
        EXPECT_EQ(a[k].u0, b[k].u0) << k;
        EXPECT_EQ(a[k].v1, b[k].v1) << k;
        EXPECT_EQ(a[k].x1, b[k].x1) << k;
      }
      // Only the ASCII font takes this check; in the full font the letter has a glyph of its own.
      if (font == ascii) {
        // A Latin-1 letter the font lacks is drawn as '?', not as nothing.
        const auto e = stepped.Layout("\xC3\xA9", 32, {0, 0, 400, 100}, 0, 0);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_GT(e[0].x1 - e[0].x0, 1);
      }
    }
  }
}

TEST(GlyphAtlasSteps, AMissingFontFileEndsTheBakeAtOnceNotOk) {
  GlyphAtlas atlas("/no/such/font.ttf", GlyphAtlas::InSteps{});
  // True means finished, not succeeded: a loop that waits for the last step ends even without a
  // font, and ok() tells the two apart.
  EXPECT_TRUE(atlas.BakeStep(10));
  EXPECT_FALSE(atlas.ok());
  EXPECT_EQ(atlas.Measure("Mia", 40), 0);
}

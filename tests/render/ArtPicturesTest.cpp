// The pictures drawn by code: every icon, portrait and pack picture exists, shows something and
// can be told apart from the others; PNG files in the data folder replace drawn pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "app/art/PictureArt.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "platform/Engine.hpp"
#include "support/TestPaths.hpp"

namespace {

/// Share of pixels that are not fully transparent.
double Coverage(const engine::Bitmap& b) {
  size_t n = 0;
  // The walk starts at byte 3 and steps by 4, so it reads the alpha bytes alone. An alpha of 16 or
  // less still counts as empty, which keeps a faint haze from passing as a drawing.
  for (size_t i = 3; i < b.rgba.size(); i += 4)
    if (b.rgba[i] > 16) ++n;
  // For a bitmap without pixels this is 0.0 / 0, a NaN, and a NaN fails the lower bounds the tests
  // put on it.
  return static_cast<double>(n) / (b.rgba.size() / 4);
}

/// Share of pixels (0..1) that differ clearly (by more than 40 in some channel) between two
/// same-sized pictures: what an eye would call a different drawing.
double Difference(const engine::Bitmap& a, const engine::Bitmap& b) {
  // Pictures of different byte counts are taken as wholly different; this also keeps the loop
  // below from reading past the end of the shorter one.
  if (a.rgba.size() != b.rgba.size()) return 1;
  size_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (size_t c = 0; c < 4; ++c)
      if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > 40) {
        // A pixel counts once however many of its channels differ; the break leaves the channel
        // loop only.
        ++n;
        break;
      }
  return static_cast<double>(n) / (a.rgba.size() / 4);
}

std::shared_ptr<PictureArt> ShippedArt() {
  auto art = std::make_shared<PictureArt>(ShippedDataDir());
  // Googletest's ASSERT macros need a function that returns void, so this helper can only EXPECT:
  // when loading fails, the test is marked failed but the caller still gets the art and carries
  // on.
  EXPECT_TRUE(art->LoadCharacters());
  return art;
}

}  // namespace

TEST(ArtPictures, EveryIconIsDrawnAndNoTwoIconsLookAlike) {
  auto art = ShippedArt();
  const auto& names = PictureArt::IconNames();
  // Without this floor an empty list of names would skip both loops below and the test would pass
  // having checked nothing.
  ASSERT_GE(names.size(), 20u);
  std::map<std::string, std::shared_ptr<const engine::Bitmap>> drawn;
  for (const std::string& n : names) {
    auto b = art->Draw("icon:" + n);
    ASSERT_TRUE(b) << n;
    EXPECT_EQ(b->width, 128) << n;
    EXPECT_EQ(b->height, 128) << n;
    // Of 128 x 128 = 16384 pixels, at least 656 must show something.
    EXPECT_GT(Coverage(*b), 0.04) << n << " is nearly empty";
    EXPECT_LT(Coverage(*b), 0.99) << n << " fills its whole square";
    drawn[n] = b;
  }
  // Each pair is compared once because j starts after i: 20 icons make 190 comparisons. The limit
  // of 0.015 asks for at least 246 clearly different pixels out of 16384.
  for (auto i = drawn.begin(); i != drawn.end(); ++i)
    for (auto j = std::next(i); j != drawn.end(); ++j)
      EXPECT_GT(Difference(*i->second, *j->second), 0.015) << i->first << " vs " << j->first;
}

TEST(ArtPictures, TheIconsTheGameNamesAllExist) {
  auto art = ShippedArt();
  // These names are written out rather than taken from IconNames(), so an icon dropped from that
  // list still fails here.
  for (const char* n : {"heart", "heart_empty", "star", "star_empty", "coin", "lens", "compass",
                        "lock", "bullet", "bullet_solved", "hand", "gear", "switch_on",
                        "switch_off", "arrow", "happy", "fail", "smoke", "dizzy"})
    EXPECT_TRUE(art->Draw(std::string("icon:") + n)) << n;
}

TEST(ArtPictures, EveryCharacterHasAPortraitUnlikeAnyOther) {
  auto art = ShippedArt();
  // The cast file lists the characters; their portraits come from their looks alone.
  std::vector<std::string> ids;
  for (const char* id : {"mia", "leo", "ada", "finn", "zoe"})
    ids.push_back(id);
  // Kept in step with ids, so portraits[i] belongs to ids[i] in the messages below; the ASSERT
  // before each push_back ends the test before a missing portrait could shift them.
  std::vector<std::shared_ptr<const engine::Bitmap>> portraits;
  for (const std::string& id : ids) {
    auto b = art->Draw("portrait:" + id);
    ASSERT_TRUE(b) << id;
    EXPECT_EQ(b->width, 256);
    EXPECT_GT(Coverage(*b), 0.5) << id;
    portraits.push_back(b);
  }
  for (size_t i = 0; i < portraits.size(); ++i)
    for (size_t j = i + 1; j < portraits.size(); ++j)
      EXPECT_GT(Difference(*portraits[i], *portraits[j]), 0.15) << ids[i] << " vs " << ids[j];
}

TEST(ArtPictures, EveryHairStyleHatAndAccessoryChangesThePortrait) {
  PictureArt art;
  Appearance base;
  // The look has to be registered before "portrait:base" can be asked for; this art loads no cast
  // file.
  art.AddCharacter("base", base);
  auto ref = art.Draw("portrait:base");
  ASSERT_TRUE(ref);
  struct Change {
    const char* field;
    std::vector<std::string> values;
  };
  // The field string picks the member to set below. A string that matches none of the three would
  // leave the look equal to base, and the zero difference would fail the test.
  const Change changes[] = {
      {"hairStyle", {"bob", "long", "curly", "bun", "spiky", "bald", "ponytail", "afro", "mohawk"}},
      {"accessory",
       {"glasses", "sunglasses", "bowtie", "scarf", "earrings", "necklace", "headphones",
        "mustache", "beard"}},
      {"hat", {"cap", "beanie", "tophat", "bow", "crown", "flower", "beret"}},
  };
  for (const Change& c : changes)
    for (const std::string& v : c.values) {
      // Starting from base again each round means that exactly one field differs from the
      // reference picture.
      Appearance a = base;
      if (std::string(c.field) == "hairStyle") a.hairStyle = v;
      if (std::string(c.field) == "accessory") a.accessory = v;
      if (std::string(c.field) == "hat") a.hat = v;
      // The id "x" is used again for every value, so the new look must be added before the draw
      // that is to show it.
      art.AddCharacter("x", a);
      auto b = art.Draw("portrait:x");
      ASSERT_TRUE(b);
      // The limit is far lower than between two characters, because a small accessory touches few
      // pixels.
      EXPECT_GT(Difference(*ref, *b), 0.005) << c.field << " " << v << " draws like the default";
    }
}

TEST(ArtPictures, PackPicturesComeInColourAndInGrey) {
  auto art = ShippedArt();
  for (int n = 1; n <= 4; ++n) {
    auto colour = art->Draw("pack:" + std::to_string(n));
    auto grey = art->Draw("pack:" + std::to_string(n) + ":grey");
    ASSERT_TRUE(colour && grey) << n;
    EXPECT_GT(Difference(*colour, *grey), 0.3) << n;
    // Grey means equal red, green and blue; alpha is left out of the check. ASSERT stops at the
    // first coloured pixel instead of reporting thousands.
    for (size_t i = 0; i < grey->rgba.size(); i += 4) {
      ASSERT_EQ(grey->rgba[i], grey->rgba[i + 1]) << "pack " << n << " grey has colour";
      ASSERT_EQ(grey->rgba[i], grey->rgba[i + 2]);
    }
  }
  // The results are dereferenced without a check, which relies on the loop above having asserted
  // that packs 1 and 2 draw.
  EXPECT_GT(Difference(*art->Draw("pack:1"), *art->Draw("pack:2")), 0.3);
}

TEST(ArtPictures, PanelsAndButtonsCarryNineSliceBorders) {
  PictureArt art;
  for (const char* n :
       {"panel", "panel_dark", "card", "button", "button_green", "button_red", "bar", "bar_fill"}) {
    auto b = art.Draw(n);
    ASSERT_TRUE(b) << n;
    EXPECT_GT(b->border[0], 0) << n;
    // The two opposite borders together must leave at least one column between them, the part that
    // stretches when the picture is widened.
    EXPECT_LT(b->border[0] + b->border[2], b->width) << n;
  }
  for (const char* n : {"ribbon", "glow", "ring", "circle", "white", "curtain"})
    EXPECT_TRUE(art.Draw(n)) << n;
}

TEST(ArtPictures, UnknownNamesDrawNothing) {
  PictureArt art;
  for (const char* n : {"", "icon:", "icon:nope", "portrait:nobody", "pack:", "pack:0", "pack:x",
                        "pack:1:blue", "nothing"})
    EXPECT_FALSE(art.Draw(n)) << n;
}

TEST(ArtPictures, APngInTheDataFolderReplacesTheDrawnPictureButPathsStayInside) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "pc_art_png_test";
  // A folder left by a run that stopped early is no obstacle, since create_directories accepts one
  // that already exists.
  fs::create_directories(dir / "pictures");
  engine::Bitmap red;
  red.width = 3;
  red.height = 2;
  // Six opaque red pixels: 3 x 2 x 4 = 24 bytes, which has to agree with the width and height set
  // above.
  red.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
              255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  ASSERT_TRUE(engine::WritePng((dir / "pictures/mia.png").string(), red));
  PictureArt art(dir.string());
  auto b = art.Draw("pictures/mia.png");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 3);
  EXPECT_EQ(b->rgba, red.rgba);
  // This path leaves the data folder and comes back to a file that does exist, so the refusal is
  // due to the path's form and not to a missing file. The absolute path on the next line names the
  // same file.
  EXPECT_FALSE(art.Draw("../pc_art_png_test/pictures/mia.png"));
  EXPECT_FALSE(art.Draw((dir / "pictures/mia.png").string()));
  EXPECT_FALSE(art.Draw("pictures/missing.png"));
  fs::remove_all(dir);
}

TEST(ArtPictures, TheProviderServesTheRendererAndMissesAreAskedOnce) {
  engine::Engine e;
  auto& r = engine::Renderer::Of(e);
  int asked = 0;
  auto art = std::make_shared<PictureArt>(ShippedDataDir());
  auto inner = PictureArt::MakeProvider(art);
  // The wrapper counts the requests that get past the renderer and hands them on. It holds asked
  // and inner by reference, so pictures may only be requested while both are alive.
  r.SetPictureProvider([&](const std::string& n) {
    ++asked;
    return inner(n);
  });
  EXPECT_TRUE(r.Picture("icon:heart"));
  EXPECT_TRUE(r.Picture("icon:heart"));
  EXPECT_FALSE(r.Picture("icon:nope"));
  EXPECT_FALSE(r.Picture("icon:nope"));
  // Four requests for two names give two calls: the renderer remembers the heart, and it also
  // remembers that "icon:nope" gave nothing.
  EXPECT_EQ(asked, 2);
}

// The browser's start-up takes the characters' looks from the loaded content instead of reading
// characters.json a second time: every portrait must come out the same as from the file.
TEST(ArtPictures, PortraitsFromTheLoadedCastMatchThoseFromTheFile) {
  auto fromFile = ShippedArt();
  std::vector<std::string> problems;
  std::unique_ptr<GameContent> content = ContentLoader::Load(ShippedDataDir(), problems);
  ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
  // With no characters the loop below would compare nothing and still pass.
  ASSERT_FALSE(content->characters.empty());
  PictureArt fromContent(ShippedDataDir());
  fromContent.AddCharacters(content->characters);
  for (const auto& npc : content->characters) {
    auto a = fromFile->Draw("portrait:" + npc->id);
    auto b = fromContent.Draw("portrait:" + npc->id);
    ASSERT_TRUE(a && b) << npc->id;
    // Compared byte for byte, not with Difference(): the same looks must give the same picture,
    // with no tolerance.
    EXPECT_EQ(a->rgba, b->rgba) << npc->id;
  }
}

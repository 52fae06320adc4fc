// Figures, seats and scenery built from primitives: named parts, sensible sizes, every kind.
#include <gtest/gtest.h>

#include "app/art/FigureVisual.hpp"
#include "app/art/Scenery.hpp"
#include "app/art/SeatModel.hpp"
#include "app/art/SoundArt.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Renderer.hpp"

using namespace engine;

namespace {

/// World-space height range of every mesh under `root`, from the frame's draw list.
void HeightRange(Engine& e, float& lo, float& hi) {
  const DrawList& list = Renderer::Of(e).Collect();
  // The bounds start inverted so the first mesh sets both. With nothing in the draw list they stay
  // at 1e9 and -1e9.
  lo = 1e9f;
  hi = -1e9f;
  for (const MeshDraw& m : list.meshes)
    for (float sy : {-0.5f, 0.5f}) {
      // Only the middle of a mesh's bottom and top is carried into the world: a size.y of 0.4
      // gives the local points -0.2 and 0.2. A limb turned level therefore puts both points at one
      // height, and its thickness does not count.
      Vec3 p = m.model.MultiplyPoint({0, sy * m.size.y, 0});
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
    }
}

// Searches depth first, starting with `root` itself, so the first match wins when a name occurs
// twice. `root` must not be null; the result is null when no name matches.
SceneObject* Find(SceneObject* root, const std::string& name) {
  if (root->name() == name) return root;
  for (Transform* c : root->transform()->children())
    if (SceneObject* f = Find(c->gameObject(), name)) return f;
  return nullptr;
}

}  // namespace

TEST(ArtModels, AFigureHasTheNamedPartsItsClipsMove) {
  Engine e;
  Appearance a;
  // Hat and Accessory are among the parts looked up below, so the appearance asks for one of each
  // instead of leaning on the defaults.
  a.hat = "cap";
  a.accessory = "glasses";
  SceneObject* fig = BuildFigureVisual(e, nullptr, a);
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->name(), "Figure");
  for (const char* part :
       {"Hips", "Torso", "Head", "Hair", "Hat", "ArmL", "ArmR", "LegL", "LegR", "Accessory"})
    EXPECT_TRUE(Find(fig, part)) << part;
  float lo, hi;
  HeightRange(e, lo, hi);
  EXPECT_NEAR(lo, 0, 0.03f) << "the figure stands on its origin";
  EXPECT_GT(hi, 1.0f);
  EXPECT_LT(hi, 1.5f);
}

TEST(ArtModels, TheFigureWearsTheAppearancesColours) {
  Engine e;
  Appearance a;
  a.shirt = {0.1f, 0.2f, 0.9f, 1};
  a.skin = {0.9f, 0.7f, 0.5f, 1};
  BuildFigureVisual(e, nullptr, a);
  bool shirt = false, skin = false;
  for (const MeshDraw& m : Renderer::Of(e).Collect().meshes) {
    // One mesh in the exact colour is enough, so the draw list has to carry the appearance's
    // colours unshaded.
    shirt |= m.color == a.shirt;
    skin |= m.color == a.skin;
  }
  EXPECT_TRUE(shirt);
  EXPECT_TRUE(skin);
}

TEST(ArtModels, EveryStyleBuildsAFigure) {
  // Eleven hair styles by eight hats make 88 figures, each in its own engine. "unknown" must still
  // give a whole figure.
  for (const char* hair : {"short", "bob", "long", "curly", "bun", "spiky", "bald", "ponytail",
                           "afro", "mohawk", "unknown"})
    for (const char* hat : {"none", "cap", "beanie", "tophat", "bow", "crown", "flower", "beret"}) {
      Engine e;
      Appearance a;
      a.hairStyle = hair;
      a.hat = hat;
      SceneObject* fig = BuildFigureVisual(e, nullptr, a);
      EXPECT_GT(fig->GetComponentsInChildren<MeshRenderer>().size(), 10u) << hair << " " << hat;
    }
}

TEST(ArtModels, ASeatedFigureSitsOnItsOrigin) {
  Engine e;
  SceneObject* fig = BuildFigureVisual(e, nullptr, Appearance{});
  // The pose comes before the measuring because HeightRange reads the transforms as they stand
  // when the draw list is collected.
  PoseFigureSeated(fig);
  float lo, hi;
  HeightRange(e, lo, hi);
  EXPECT_GT(lo, -0.2f) << "legs stick forward, not through the seat";
  EXPECT_LT(hi, 1.0f);
}

TEST(ArtModels, EverySeatHasItsSittingSurfaceAtTheSeatHeight) {
  for (const char* model : {"chair", "stool", "bench", "armchair", "cushion"}) {
    Engine e;
    SceneObject* seat = BuildSeatModel(e, nullptr, model, {0.8f, 0.3f, 0.3f, 1});
    EXPECT_EQ(seat->name(), model);
    // The highest surface near the seat's centre is where a figure sits.
    float top = 0;
    for (const MeshDraw& m : Renderer::Of(e).Collect().meshes) {
      Vec3 c = m.model.MultiplyPoint({0, 0, 0});
      // Only meshes centred within 0.05 in x and 0.1 in z count, so a part centred further out
      // cannot raise `top`. A mesh centred at 0.4 and 0.1 high gives 0.45, which assumes it is
      // neither tilted nor scaled by its matrix.
      if (std::fabs(c.x) < 0.05f && std::fabs(c.z) < 0.1f) top = std::max(top, c.y + m.size.y / 2);
    }
    EXPECT_NEAR(top, SeatHeight(model), 0.03f) << model;
  }
  Engine e;
  // A model name outside the list falls back to the chair, and the object is named after what was
  // built, not what was asked for.
  EXPECT_EQ(BuildSeatModel(e, nullptr, "throne", Color::White())->name(), "chair");
}

TEST(ArtModels, EverySceneryKindAndThemeBuildsSomething) {
  for (const char* kind :
       {"table",     "roundtable", "bench", "counter", "sofa",  "lamp",  "window",
        "plant",     "tree",       "rug",   "wall",    "fence", "shelf", "umbrella",
        "flowerbed", "fountain",   "board", "stage",   "arch",  "cake",  "other"}) {
    Engine e;
    SceneObject* item = BuildScenery(e, nullptr, SceneryItem{kind, Color::White(), {1, 1, 1}});
    EXPECT_FALSE(item->GetComponentsInChildren<MeshRenderer>().empty()) << kind;
  }
  for (const char* theme : {"pack_1", "pack_2", "pack_3", "pack_4"}) {
    Engine e;
    SceneObject* g = BuildThemeGround(e, nullptr, theme);
    EXPECT_EQ(g->name(), "Ground");
    EXPECT_GT(g->GetComponentsInChildren<MeshRenderer>().size(), 3u) << theme;
  }
}

TEST(ArtModels, AScaledTableKeepsItsLegsThin) {
  Engine e;
  BuildScenery(e, nullptr, SceneryItem{"table", Color::White(), {3, 1, 1.4f}});
  float widest = 0, thinnest = 1e9f;
  for (const MeshDraw& m : Renderer::Of(e).Collect().meshes) {
    widest = std::max(widest, m.size.x);
    thinnest = std::min(thinnest, m.size.x);
  }
  // The widest mesh must span the full 3 asked for while the thinnest stays under 0.1. Stretching
  // the whole table would fail this: a leg 0.06 wide would become 0.18.
  EXPECT_NEAR(widest, 3, 1e-4f);
  EXPECT_LT(thinnest, 0.1f);
}

TEST(SoundArt, EveryEffectIsShortAudibleAndUnclipped) {
  std::vector<std::vector<float>> all;
  for (const std::string& n : SoundArt::Names()) {
    std::vector<float> s = SoundArt::Synthesize(n);
    ASSERT_FALSE(s.empty()) << n;
    EXPECT_LT(s.size(), static_cast<size_t>(SoundArt::kSampleRate * 2)) << n;
    float peak = 0;
    for (float v : s)
      peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << n;
    EXPECT_LE(peak, 0.81f) << n;
    // Each effect is compared sample for sample with those before it. Names() therefore cannot
    // list both "right" and "right_seat", which give equal samples below.
    for (const auto& other : all)
      EXPECT_NE(other, s) << n << " sounds like another effect";
    all.push_back(s);
  }
  EXPECT_TRUE(SoundArt::Synthesize("nothing").empty());
  EXPECT_EQ(SoundArt::Synthesize("right_seat"), SoundArt::Synthesize("right"));
  EXPECT_TRUE(SoundArt::Synthesize("coin", 100).empty()) << "no sound at a rate too low";
}

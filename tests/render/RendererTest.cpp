// The scene walk: what ends up in a frame's draw list is what the player would see.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.hpp"
#include "platform/ImageEffect.hpp"
#include "platform/Letterbox.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Renderer.hpp"
#include "platform/SpriteRenderer.hpp"

using namespace engine;

namespace {

/// A device that counts frames and keeps the last list it was handed.
class CountingDevice : public RenderDevice {
 public:
  int frames = 0;
  // Overwritten on each call, so it holds the mesh count of the latest list and not a running
  // total.
  size_t meshes = 0;
  // The bitmap lookup is left unnamed and unused, so this device needs no picture files to exist.
  void Draw(const DrawList& list,
            const std::function<std::shared_ptr<const Bitmap>(const std::string&)>&) override {
    ++frames;
    meshes = list.meshes.size();
  }
};

/// The circle wipe's way of handing its pass over: parameters written in a fixed order.
class WipeLike : public ImageEffect {
 public:
  Material material{Shader{"circle_wipe"}};
  // Read anew on each OnRenderImage call, so a test can change it between two frames and see the
  // new value in the next list.
  float radius = 1.2f;
  void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
    material.SetFloat("_Radius", radius);
    material.SetFloat("_Horizontal", 16);
    material.SetFloat("_Vertical", 9);
    material.SetFloat("_RadiusSpeed", 16);
    material.SetColor("_FadeColour", Color::Black());
    material.SetTexture("_FadeTex", "icon:star");
    // The parameters reach the frame through this call: it takes the material after all its values
    // are set, so setters must come before it.
    RenderTexture::Blit(src, dst, material);
  }
};

// An enabled effect that never calls Blit. Placed beside WipeLike, it shows that being in the
// scene is not enough to add an entry to the frame's effects.
class NoBlit : public ImageEffect {
 public:
  void OnRenderImage(RenderTexture&, RenderTexture&) override {}
};

}  // namespace

TEST(Renderer, OnlyActiveEnabledMeshesAreDrawnAtTheirWorldPlace) {
  Engine e;
  Renderer& r = Renderer::Of(e);
  SceneObject* parent = e.CreateObject("Table");
  parent->transform()->SetPosition({1, 0, 2});
  SceneObject* top = e.CreateObject("Top", parent->transform());
  top->transform()->SetLocalPosition({0, 0.7f, 0});
  auto* m = top->AddComponent<MeshRenderer>(MeshShape::kRoundedBox, Vec3{1, 0.1f, 1},
                                            Color{0.5f, 0.3f, 0.1f, 1});
  // The height adds up from three places: 0 from the parent, 0.7 from the local position and 0.05
  // from this offset, which gives the 0.75 expected below.
  m->offset = {0, 0.05f, 0};
  SceneObject* hidden = e.CreateObject("Hidden");
  hidden->AddComponent<MeshRenderer>();
  // Two separate switches are covered: here the whole object is inactive, while "Off" below stays
  // active and only its renderer is disabled.
  hidden->SetActive(false);
  SceneObject* off = e.CreateObject("Off");
  off->AddComponent<MeshRenderer>()->SetEnabled(false);

  e.Frame(1.0f / 60);
  const DrawList& list = r.lastFrame();
  // Fatal on purpose, because the next line indexes the first element.
  ASSERT_EQ(list.meshes.size(), 1u);
  const MeshDraw& d = list.meshes[0];
  EXPECT_EQ(d.shape, MeshShape::kRoundedBox);
  EXPECT_EQ(d.objectId, top->id());
  // The model matrix applied to the mesh's own origin gives its world centre, whatever the mesh's
  // size.
  Vec3 centre = d.model.MultiplyPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 1, 1e-5f);
  EXPECT_NEAR(centre.y, 0.75f, 1e-5f);
  EXPECT_NEAR(centre.z, 2, 1e-5f);
  EXPECT_TRUE(list.hasCamera) << "a scene without a camera still gets a view";
}

TEST(Renderer, ADestroyedObjectLeavesTheFrameAtOnce) {
  Engine e;
  Renderer& r = Renderer::Of(e);
  SceneObject* o = e.CreateObject("Figure");
  o->AddComponent<MeshRenderer>();
  e.Frame(1.0f / 60);
  // Shows the mesh was in the list first; without this the empty list after Destroy would prove
  // nothing.
  EXPECT_EQ(r.lastFrame().meshes.size(), 1u);
  e.Destroy(o);
  e.Frame(1.0f / 60);
  EXPECT_TRUE(r.lastFrame().meshes.empty());
}

TEST(Renderer, SpritesTakeTheirObjectsScale) {
  Engine e;
  Renderer& r = Renderer::Of(e);
  SceneObject* bubble = e.CreateObject("Bubble");
  // Scale multiplies the sprite's own size: 1.5 x 0.5 gives the width of 0.75 expected below.
  bubble->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  bubble->transform()->SetPosition({0, 2, 0});
  auto* s = bubble->AddComponent<SpriteRenderer>("icon:happy", Vec2{0.5f, 0.5f});
  s->color.a = 0.5f;
  e.Frame(1.0f / 60);
  ASSERT_EQ(r.lastFrame().sprites.size(), 1u);
  const SpriteDraw& d = r.lastFrame().sprites[0];
  EXPECT_EQ(d.picture, "icon:happy");
  EXPECT_NEAR(d.size.x, 0.75f, 1e-5f);
  EXPECT_NEAR(d.position.y, 2, 1e-5f);
  EXPECT_FLOAT_EQ(d.color.a, 0.5f);
}

TEST(Renderer, TheDeviceDrawsEveryFrameUnlessDrawingIsOff) {
  Engine e;
  Renderer& r = Renderer::Of(e);
  auto dev = std::make_unique<CountingDevice>();
  // Ownership moves to the renderer on the next line, so this plain pointer is kept first to read
  // the counters later.
  CountingDevice* d = dev.get();
  r.SetDevice(std::move(dev));
  e.CreateObject("Box")->AddComponent<MeshRenderer>();
  int drawn = 0;
  // The counter is captured by reference and must stay alive for as long as frames are run.
  r.OnFrameDrawn([&] { ++drawn; });
  e.Frame(1.0f / 60);
  e.Frame(1.0f / 60);
  EXPECT_EQ(d->frames, 2);
  EXPECT_EQ(d->meshes, 1u);
  EXPECT_EQ(drawn, 2);
  r.enabled = false;
  e.Frame(1.0f / 60);
  // Still 2 after a third frame: switching drawing off skips the device, not the building of the
  // list.
  EXPECT_EQ(d->frames, 2);
  EXPECT_EQ(r.lastFrame().meshes.size(), 1u) << "the walk still runs for tests";
}

TEST(Renderer, AnImageEffectHandsItsShaderParametersToTheFrame) {
  Engine e;
  Renderer& r = Renderer::Of(e);
  auto* wipe = e.CreateObject("Main Camera")->AddComponent<WipeLike>();
  e.CreateObject("Other")->AddComponent<NoBlit>();
  e.Frame(1.0f / 60);
  // One entry for two effects in the scene, since only WipeLike blits.
  ASSERT_EQ(r.lastFrame().effects.size(), 1u);
  const ScreenEffectDraw& fx = r.lastFrame().effects[0];
  EXPECT_EQ(fx.shader, "circle_wipe");
  EXPECT_FLOAT_EQ(fx.floats.at("_Radius"), 1.2f);
  EXPECT_FLOAT_EQ(fx.floats.at("_RadiusSpeed"), 16);
  EXPECT_EQ(fx.colors.at("_FadeColour"), Color::Black());
  EXPECT_EQ(fx.textures.at("_FadeTex"), "icon:star");
  wipe->radius = 0;
  e.Frame(1.0f / 60);
  // Fetched through lastFrame() again, as fx refers into the list of the earlier frame.
  EXPECT_FLOAT_EQ(r.lastFrame().effects[0].floats.at("_Radius"), 0);
  wipe->SetEnabled(false);
  e.Frame(1.0f / 60);
  EXPECT_TRUE(r.lastFrame().effects.empty()) << "a disabled effect leaves the frame alone";
}

TEST(Renderer, PngFilesRoundTrip) {
  Bitmap b;
  b.width = 2;
  b.height = 2;
  // Four bytes a pixel, 2 x 2 x 4 = 16 in all. The last pixel has alpha 128, so a lost or forced
  // alpha channel would fail the comparison.
  b.rgba = {1, 2, 3, 255, 10, 20, 30, 255, 100, 110, 120, 255, 200, 210, 220, 128};
  std::string path = (std::filesystem::temp_directory_path() / "pc_render_roundtrip.png").string();
  ASSERT_TRUE(WritePng(path, b));
  Bitmap back = ReadPng(path);
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.rgba, b.rgba);
  std::filesystem::remove(path);
  // An empty bitmap is refused with false, and a file that cannot be read comes back as an empty
  // bitmap, so callers check for both without exceptions.
  EXPECT_FALSE(WritePng(path, Bitmap{}));
  EXPECT_TRUE(ReadPng("/nonexistent/x.png").empty());
}

TEST(Letterbox, TheLogicalScreenTakesTheDrawablesShapeWithNoBars) {
  struct Case {
    int w, h;
    Vec2 logical;
  };
  // One side keeps its base of 1080 or 1920 and the other grows to match the shape. For 820 x 1180
  // the height stays 1920 and the width is 1920 x 820 / 1180, about 1334; for 412 x 915 the height
  // is 1080 x 915 / 412, about 2399.
  const Case cases[] = {
      {540, 960, {1080, 1920}},   // 9:16
      {412, 915, {1080, 2399}},   // a 20:9 phone: the height grows
      {720, 1600, {1080, 2400}},  // a 20:9 window
      {820, 1180, {1334, 1920}},  // a tablet: the width grows
      {1080, 960, {2160, 1920}},  // a wide window
      {1, 1, {1920, 1920}},       // degenerate sizes never divide by zero
  };
  for (const Case& c : cases) {
    // The drawable is twice the window, so the viewport must come out in drawable pixels while the
    // logical size depends on the shape alone.
    Letterbox lb(c.w, c.h, c.w * 2, c.h * 2);
    ScreenRect v = lb.viewport();
    EXPECT_FLOAT_EQ(lb.logical().x, c.logical.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(lb.logical().y, c.logical.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.x, 0) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.y, 0) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.width, c.w * 2) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.height, c.h * 2) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, ALogicalSizeOfAnotherShapeIsScaledUniformlyAndCentred) {
  struct Case {
    int w, h;
    ScreenRect vp;
  };
  // The smaller of the two ratios sets the scale. For 540 x 1200 they are 0.5 and 0.625, so 1080 x
  // 1920 becomes 540 x 960 and the 240 rows left over split into 120 above and below.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},     // the same shape: no bars
      {1080, 960, {270, 0, 540, 960}},  // a wide window: bars left and right
      {540, 1200, {0, 120, 540, 960}},  // a tall window: bars above and below
      {1, 1, {0, 0, 1, 1}},             // degenerate sizes never divide by zero
  };
  for (const Case& c : cases) {
    ScreenRect v = Letterbox(c.w, c.h, c.w, c.h, {1080, 1920}).viewport();
    EXPECT_FLOAT_EQ(v.x, c.vp.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.y, c.vp.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.width, c.vp.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.height, c.vp.height) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, WindowPointsMapToLogicalPixelsWithYUp) {
  Letterbox lb(540, 960, 540, 960);
  Vec2 topLeft = lb.WindowToLogical({0, 0});
  EXPECT_NEAR(topLeft.x, 0, 1e-3f);
  EXPECT_NEAR(topLeft.y, 1920, 1e-3f);
  // Two logical pixels to each window pixel: x is 270 x 2 = 540, and y is flipped, 1920 - 480 x 2
  // = 960.
  Vec2 mid = lb.WindowToLogical({270, 480});
  EXPECT_NEAR(mid.x, 540, 1e-3f);
  EXPECT_NEAR(mid.y, 960, 1e-3f);
}

TEST(Letterbox, AHighDpiDrawableMapsTheSameWindowPointToTheSameLogicalPoint) {
  Letterbox normal(540, 960, 540, 960), retina(540, 960, 1080, 1920);
  // Both should give (270, 1440), since input arrives in window units; only the viewport follows
  // the drawable's size.
  Vec2 a = normal.WindowToLogical({135, 240}), b = retina.WindowToLogical({135, 240});
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_FLOAT_EQ(retina.viewport().width, 1080);
}

TEST(Letterbox, AFingerInABarIsOffTheLogicalScreen) {
  Letterbox wide(1080, 960, 1080, 960, {1080, 1920});
  // The picture covers x from 270 to 810 of 1080. The finger is at 0.05 x 1080 = 54, so its
  // logical x is (54 - 270) / 0.5 = -432: left negative, not clamped, so that OnScreen can reject
  // it.
  Vec2 bar = wide.NormalizedToLogical({0.05f, 0.5f});
  EXPECT_LT(bar.x, 0);
  EXPECT_FALSE(wide.OnScreen(bar));
  Vec2 inside = wide.NormalizedToLogical({0.5f, 0.5f});
  EXPECT_TRUE(wide.OnScreen(inside));
  // Finger coordinates are not clamped to the window either.
  EXPECT_GT(wide.NormalizedToLogical({0.5f, -0.1f}).y, 1920);
}

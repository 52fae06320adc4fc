// The OpenGL ES device in a real window on a virtual X screen (Mesa's software renderer): many
// shapes go in a few draw calls, a frame in which nothing changed draws nothing, and a change to
// the interface or the scene draws just what it must, with the same picture as a whole redraw.
// Skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Renderer.hpp"
#include "platform/desktop/SdlWindow.hpp"
#include "platform/gl/GlDevice.hpp"

// The drivers' own allocations outlive the test; they are none of ours.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

using engine::Color;
using engine::DrawList;
using engine::GlDevice;
using engine::Mat4;
using engine::MeshDraw;
using engine::MeshShape;
using engine::UiDraw;
using engine::Vec3;

constexpr int kW = 270, kH = 480;

/// How many bytes of two pictures of one size differ.
size_t BytesDiffering(const engine::Bitmap& a, const engine::Bitmap& b) {
  size_t differ = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    differ += a.rgba[i] != b.rgba[i];
  return differ;
}

/// A virtual X screen of this process's own, with the window and the device on it.
class GlDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    xvfb_ = fork();
    if (xvfb_ == 0) {
      close(fds[0]);
      if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x640x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[16] = {0};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0) return;
    setenv("DISPLAY", (":" + std::string(buf, static_cast<size_t>(n) - 1)).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    window_ = new engine::SdlWindow();
    std::string error;
    if (!window_->Open("gl test", kW, kH, false, error)) {
      std::fprintf(stderr, "no window: %s\n", error.c_str());
      delete window_;
      window_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    SDL_Quit();
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no virtual X screen with GL ES 3 here";
    device_ = std::make_unique<GlDevice>("", "");
    std::string error;
    ASSERT_TRUE(device_->Init(error)) << error;
    device_->SetDrawableSize(window_->drawableWidth(), window_->drawableHeight());
  }
  void TearDown() override { device_.reset(); }

  /// Nothing drawn yet, seen from the front and above.
  static DrawList Empty() {
    DrawList list;
    list.logicalWidth = 540;
    list.logicalHeight = 960;
    list.hasCamera = true;
    const Vec3 eye{0, 6, -9};
    const engine::Quat look = engine::Quat::LookRotation(Vec3{0, 0, 0} - eye);
    list.camera.position = eye;
    list.camera.view = Mat4::TRS(eye, look, {1, 1, 1}).Inverse();
    list.camera.projection = Mat4::Perspective(45, 540.0f / 960.0f, 0.1f, 100);
    return list;
  }

  /// A small scene: rows of boxes and balls in three colours on a floor, seen as `Empty`, under
  /// a panel and a label.
  static DrawList Scene() {
    DrawList list = Empty();
    const Color colours[3] = {{0.9f, 0.4f, 0.3f}, {0.3f, 0.5f, 0.9f}, {0.95f, 0.8f, 0.3f}};
    MeshDraw floor;
    floor.shape = MeshShape::kPlane;
    floor.size = {12, 1, 12};
    floor.color = {0.8f, 0.9f, 0.7f};
    list.meshes.push_back(floor);
    for (int i = 0; i < 60; ++i) {
      MeshDraw d;
      d.shape = i % 2 ? MeshShape::kSphere : MeshShape::kRoundedBox;
      d.size = {0.6f, 0.6f, 0.6f};
      d.cornerRadius = 0.1f;
      d.color = colours[i % 3];
      d.model = Mat4::TRS({float(i % 10) - 4.5f, 0.3f, float(i / 10) - 2.5f}, {}, {1, 1, 1});
      list.meshes.push_back(d);
    }
    UiDraw panel;
    panel.rect = {20, 20, 500, 200};
    panel.color = {1, 0.97f, 0.9f, 1};
    list.ui.push_back(panel);
    UiDraw corner;
    corner.rect = {40, 40, 80, 80};
    corner.color = {0.3f, 0.2f, 0.25f, 1};
    list.ui.push_back(corner);
    return list;
  }

  /// The first frames after the drawable's size is set are drawn whole (a driver may hand the
  /// window its new buffers late): past them, as a player's frames are.
  void Settle(DrawList& list) {
    for (int i = 0; i < 300; ++i) {
      ++list.frame;
      Draw(list);
      if (!device_->lastStats().drawn) return;
    }
    ADD_FAILURE() << "a still frame is still drawn after 300 frames";
  }

  engine::Bitmap Draw(const DrawList& list) {
    return Draw(list, [](const std::string&) { return std::shared_ptr<const engine::Bitmap>(); });
  }
  engine::Bitmap Draw(const DrawList& list, const engine::PictureProvider& pictures) {
    device_->Draw(list, pictures);
    engine::Bitmap b;
    if (device_->lastStats().drawn) {
      EXPECT_TRUE(device_->ReadPixels(b));
    }
    window_->Swap();
    return b;
  }

  static inline engine::SdlWindow* window_ = nullptr;
  static inline pid_t xvfb_ = -1;
  std::unique_ptr<GlDevice> device_;
};

TEST_F(GlDeviceTest, ManyShapesOfAFewColoursDrawInAFewCalls) {
  engine::Bitmap frame = Draw(Scene());
  const GlDevice::Stats& s = device_->lastStats();
  EXPECT_TRUE(s.drawn);
  EXPECT_TRUE(s.sceneDrawn);
  // The 61 shapes in one call, what the panel will cover marked in one, the scene onto the screen
  // in one, the two plain rectangles in one.
  EXPECT_LE(s.drawCalls, 4);
  EXPECT_GT(s.triangles, 60 * 12);
  ASSERT_FALSE(frame.empty());
  // Something of every colour is on the screen: the batch carries each shape's own colour.
  int reddish = 0, bluish = 0;
  for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
    const int r = frame.rgba[i], g = frame.rgba[i + 1], b = frame.rgba[i + 2];
    reddish += r > g + 60 && r > b + 60;
    bluish += b > r + 60 && b > g + 20;
  }
  EXPECT_GT(reddish, 100);
  EXPECT_GT(bluish, 100);
}

// Nearly every shape is flat-shaded, and lit once per triangle: a plane seen from below is lit as
// its underside (the ground's light, no sun), from above as its top, and an unlit one is its own
// colour from either side.
TEST_F(GlDeviceTest, AFlatShapeIsLitOnTheSideTheEyeSees) {
  auto middle = [&](bool below, bool unlit) {
    DrawList list = Empty();
    MeshDraw plane;
    plane.shape = MeshShape::kPlane;
    plane.size = {40, 1, 40};
    plane.color = {0.8f, 0.8f, 0.8f};
    plane.flatShading = true;
    plane.unlit = unlit;
    list.meshes.push_back(plane);
    const Vec3 eye{0, below ? -6.0f : 6.0f, -4};
    list.camera.position = eye;
    list.camera.view =
        Mat4::TRS(eye, engine::Quat::LookRotation(Vec3{0, 0, 0} - eye), {1, 1, 1}).Inverse();
    const engine::Bitmap frame = Draw(list);
    EXPECT_FALSE(frame.empty());
    if (frame.empty()) return 0;
    const uint8_t* p = &frame.rgba[(size_t(frame.height / 2) * frame.width + frame.width / 2) * 4];
    return int(p[0]) + p[1] + p[2];
  };
  const int top = middle(false, false), under = middle(true, false);
  EXPECT_GT(top, under + 60) << "the underside is lit by the sun";
  EXPECT_GT(under, 3 * 60) << "the underside is black";
  EXPECT_NEAR(middle(false, true), 3 * 204, 6);
  EXPECT_NEAR(middle(true, true), 3 * 204, 6);
}

// The triangles a shape turns away from the eye are left out before the GPU sees them: from
// every side, and mirrored, a shape still shows whole (a mirrored cube is the same cube), and the
// triangles left out are those of its back.
TEST_F(GlDeviceTest, AShapeSeenFromEverySideAndMirroredShowsWhole) {
  const Vec3 eyes[] = {{0, 1, -6}, {6, 1, 0}, {0, 1, 6}, {-6, 1, 0}, {0, 6, -1}, {0, -6, -1}};
  const Vec3 scales[] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, -1}, {1, 1, -1}};
  int frame = 0;
  for (MeshShape shape : {MeshShape::kBox, MeshShape::kRoundedBox}) {
    for (const Vec3& eye : eyes) {
      int plain = -1;
      long plainTriangles = 0;
      for (const Vec3& scale : scales) {
        DrawList list = Empty();
        list.frame = ++frame;
        MeshDraw d;
        d.shape = shape;
        d.size = {2, 2, 2};
        d.cornerRadius = 0.3f;
        d.color = {0.9f, 0.1f, 0.1f};
        d.unlit = true;
        d.model = Mat4::TRS({0, 0, 0}, {}, scale);
        list.meshes.push_back(d);
        list.camera.position = eye;
        list.camera.view =
            Mat4::TRS(eye, engine::Quat::LookRotation(Vec3{0, 0, 0} - eye), {1, 1, 1}).Inverse();
        const engine::Bitmap b = Draw(list);
        ASSERT_FALSE(b.empty());
        int red = 0;
        for (size_t i = 0; i + 3 < b.rgba.size(); i += 4)
          red += b.rgba[i] > 200 && b.rgba[i + 1] < 60 && b.rgba[i + 2] < 60;
        const long triangles = device_->lastStats().triangles;
        if (plain < 0) {
          plain = red;
          plainTriangles = triangles;
          EXPECT_GT(red, 500) << "seen from " << eye.x << "," << eye.y << "," << eye.z;
        }
        EXPECT_NEAR(red, plain, plain / 50 + 2)
            << "scaled " << scale.x << "," << scale.y << "," << scale.z << " seen from " << eye.x
            << "," << eye.y << "," << eye.z;
        // Give or take those seen nearly edge on, which are left to the GPU.
        EXPECT_NEAR(triangles, plainTriangles, plainTriangles / 20 + 1);
      }
      // A box shows at most three faces: half of its triangles or fewer go to the GPU.
      if (shape == MeshShape::kBox) {
        EXPECT_LE(plainTriangles, 6);
      }
    }
  }
}

// Pictures, plain colours and filled pictures each go through a program of their own: one after
// another, each must still show its own picture and colour, however the batches break.
TEST_F(GlDeviceTest, PicturesPlainColoursAndFillsSideBySideEachShowTheirOwn) {
  auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
    auto p = std::make_shared<engine::Bitmap>();
    p->width = p->height = 8;
    p->rgba.resize(8 * 8 * 4);
    for (size_t i = 0; i < p->rgba.size(); i += 4) {
      p->rgba[i] = r;
      p->rgba[i + 1] = g;
      p->rgba[i + 2] = b;
      p->rgba[i + 3] = 255;
    }
    return p;
  };
  auto red = solid(230, 20, 20), green = solid(20, 200, 40);
  const engine::PictureProvider pictures = [&](const std::string& name) {
    return std::shared_ptr<const engine::Bitmap>(name == "red"     ? red
                                                 : name == "green" ? green
                                                                   : nullptr);
  };
  struct Element {
    std::string picture;
    engine::ScreenRect rect;
    Color color;
    engine::DrawFill fill;
    int r, g, b;  // what its middle shows
  };
  const Element elements[] = {
      {"red", {40, 700, 120, 120}, {1, 1, 1, 1}, engine::DrawFill::kNone, 230, 20, 20},
      {"", {200, 700, 120, 120}, {0.1f, 0.2f, 0.9f, 1}, engine::DrawFill::kNone, 26, 51, 230},
      {"green", {360, 700, 120, 120}, {1, 1, 1, 1}, engine::DrawFill::kNone, 20, 200, 40},
      // Filled from the left all the way: the full program, the same picture.
      {"red", {40, 500, 120, 120}, {1, 1, 1, 1}, engine::DrawFill::kHorizontal, 230, 20, 20},
      {"green", {200, 500, 120, 120}, {1, 1, 1, 1}, engine::DrawFill::kNone, 20, 200, 40},
      {"", {360, 500, 120, 120}, {0.9f, 0.8f, 0.1f, 1}, engine::DrawFill::kNone, 230, 204, 26},
  };
  DrawList list = Scene();
  list.ui.clear();
  for (const Element& e : elements) {
    UiDraw u;
    u.picture = e.picture;
    u.rect = e.rect;
    u.color = e.color;
    u.fill = e.fill;
    list.ui.push_back(u);
  }
  const engine::Bitmap frame = Draw(list, pictures);
  ASSERT_FALSE(frame.empty());
  const float sx = float(frame.width) / 540, sy = float(frame.height) / 960;
  for (const Element& e : elements) {
    const int x = int((e.rect.x + e.rect.width / 2) * sx);
    const int y = frame.height - 1 - int((e.rect.y + e.rect.height / 2) * sy);
    const uint8_t* p = &frame.rgba[(size_t(y) * frame.width + x) * 4];
    EXPECT_NEAR(p[0], e.r, 3) << (e.picture.empty() ? "plain" : e.picture) << " at " << e.rect.x
                              << "," << e.rect.y;
    EXPECT_NEAR(p[1], e.g, 3) << (e.picture.empty() ? "plain" : e.picture) << " at " << e.rect.x
                              << "," << e.rect.y;
    EXPECT_NEAR(p[2], e.b, 3) << (e.picture.empty() ? "plain" : e.picture) << " at " << e.rect.x
                              << "," << e.rect.y;
  }
}

// The interface's texts are drawn after the pictures that follow them when none of those covers
// them: a picture laid over a text must still hide it, and a text beside later pictures shows.
TEST_F(GlDeviceTest, TextsDrawnLateStillGoUnderThePicturesLaidOverThem) {
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::ifstream(font)) GTEST_SKIP() << "no DejaVu font here";
  device_ = std::make_unique<GlDevice>(font, font);
  std::string error;
  ASSERT_TRUE(device_->Init(error)) << error;
  device_->SetDrawableSize(window_->drawableWidth(), window_->drawableHeight());
  auto red = std::make_shared<engine::Bitmap>();
  red->width = red->height = 4;
  red->rgba.assign(4 * 4 * 4, 255);
  for (size_t i = 0; i < red->rgba.size(); i += 4)
    red->rgba[i + 1] = red->rgba[i + 2] = 0;
  const engine::PictureProvider pictures = [&](const std::string& name) {
    return name == "red" ? std::shared_ptr<const engine::Bitmap>(red) : nullptr;
  };
  DrawList list = Scene();
  list.ui.clear();
  auto text = [](engine::ScreenRect r) {
    UiDraw t;
    t.kind = UiDraw::Kind::kText;
    t.text = "MMMM";
    t.fontSize = 90;
    t.rect = r;
    t.color = {0, 0, 0, 1};
    return t;
  };
  auto picture = [](engine::ScreenRect r) {
    UiDraw p;
    p.picture = "red";
    p.rect = r;
    p.color = {1, 1, 1, 1};
    return p;
  };
  // A text under a picture, then one beside it, then a picture elsewhere.
  list.ui.push_back(text({40, 700, 460, 120}));
  list.ui.push_back(picture({20, 680, 500, 160}));
  list.ui.push_back(text({40, 300, 460, 120}));
  list.ui.push_back(picture({40, 100, 100, 100}));
  const engine::Bitmap frame = Draw(list, pictures);
  ASSERT_FALSE(frame.empty());
  const float sx = float(frame.width) / 540, sy = float(frame.height) / 960;
  auto dark = [&](engine::ScreenRect r) {
    int n = 0;
    for (int y = int((960 - r.y - r.height) * sy); y < int((960 - r.y) * sy); ++y)
      for (int x = int(r.x * sx); x < int((r.x + r.width) * sx); ++x) {
        const uint8_t* p = &frame.rgba[(size_t(y) * frame.width + x) * 4];
        n += p[0] < 60 && p[1] < 60 && p[2] < 60;
      }
    return n;
  };
  EXPECT_EQ(dark({40, 700, 460, 120}), 0) << "the covered text shows through its picture";
  EXPECT_GT(dark({40, 300, 460, 120}), 200) << "the text beside the pictures is missing";
}

TEST_F(GlDeviceTest, AFrameWithNothingChangedDrawsNothingAndEachChangeDrawsWhatItMust) {
  DrawList list = Scene();
  Settle(list);
  ++list.frame;
  Draw(list);
  EXPECT_FALSE(device_->lastStats().drawn) << "nothing changed, yet the frame was drawn";
  EXPECT_EQ(device_->lastStats().drawCalls, 0);

  // Struct by struct, a change to any one thing drawn shows.
  struct Case {
    const char* what;
    void (*change)(DrawList&);
    bool scene;  // the 3D scene must be rasterised again
  };
  const Case cases[] = {
      {"an interface colour", [](DrawList& l) { l.ui[1].color.g = 0.6f; }, false},
      {"an interface rectangle", [](DrawList& l) { l.ui[1].rect.x += 30; }, false},
      {"the opaque panel, grown over more of the scene",
       [](DrawList& l) { l.ui[0].rect.height += 40; }, false},
      // The panel goes: the scene left out under it comes into view.
      {"a text", [](DrawList& l) { l.ui[0].kind = UiDraw::Kind::kText, l.ui[0].text = "Hi"; },
       true},
      {"a shape's colour", [](DrawList& l) { l.meshes[5].color.r = 0.1f; }, true},
      {"a shape's place", [](DrawList& l) { l.meshes[7].model.m[3][1] += 0.5f; }, true},
      {"the camera", [](DrawList& l) { l.camera.position.x += 0.2f; }, true},
      {"the sky", [](DrawList& l) { l.camera.clearColor.b = 0.5f; }, true},
  };
  for (const Case& c : cases) {
    c.change(list);
    ++list.frame;
    Draw(list);
    EXPECT_TRUE(device_->lastStats().drawn) << c.what << " changed and nothing was drawn";
    EXPECT_EQ(device_->lastStats().sceneDrawn, c.scene) << c.what;
    ++list.frame;
    Draw(list);
    EXPECT_FALSE(device_->lastStats().drawn) << "drawn again after " << c.what;
  }

  // A window whose contents were lost is drawn whole, and a still one now and then anyway.
  device_->RedrawNext();
  ++list.frame;
  Draw(list);
  EXPECT_TRUE(device_->lastStats().drawn);
  EXPECT_TRUE(device_->lastStats().sceneDrawn);
  Settle(list);
  int drawn = 0;
  for (int i = 0; i < 480; ++i) {
    ++list.frame;
    device_->Draw(list, [](const std::string&) { return std::shared_ptr<const engine::Bitmap>(); });
    drawn += device_->lastStats().drawn;
  }
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 3);
}

TEST_F(GlDeviceTest, TheSceneImageKeptUnderAChangedInterfaceIsTheOneAWholeRedrawMakes) {
  DrawList list = Scene();
  Settle(list);
  list.ui[1].color = {0.2f, 0.6f, 0.3f, 1};
  ++list.frame;
  const engine::Bitmap kept = Draw(list);
  ASSERT_FALSE(device_->lastStats().sceneDrawn);
  device_->RedrawNext();
  ++list.frame;
  const engine::Bitmap whole = Draw(list);
  ASSERT_TRUE(device_->lastStats().sceneDrawn);
  ASSERT_EQ(kept.rgba.size(), whole.rgba.size());
  EXPECT_EQ(BytesDiffering(kept, whole), 0u);
}

// Another level's shapes replace the meshes kept for the batch instead of adding to them, and a
// scene whose meshes went is cut again to the same picture.
TEST_F(GlDeviceTest, OnlyTheLastBatchsMeshesAreKeptAndASceneCutAgainLooksTheSame) {
  DrawList first = Scene();
  const engine::Bitmap before = Draw(first);
  // The floor, the balls and the rounded boxes.
  EXPECT_EQ(device_->keptMeshes(), 3u);
  DrawList other = Empty();
  MeshDraw box;
  box.shape = MeshShape::kBox;
  box.size = {1.5f, 0.5f, 2};
  box.color = {0.4f, 0.7f, 0.5f};
  other.meshes.push_back(box);
  other.frame = first.frame + 1;
  Draw(other);
  ASSERT_TRUE(device_->lastStats().sceneDrawn);
  EXPECT_EQ(device_->keptMeshes(), 1u);
  first.frame = other.frame + 1;
  const engine::Bitmap again = Draw(first);
  ASSERT_TRUE(device_->lastStats().sceneDrawn);
  EXPECT_EQ(device_->keptMeshes(), 3u);
  ASSERT_EQ(before.rgba.size(), again.rgba.size());
  EXPECT_EQ(BytesDiffering(before, again), 0u);
}

// The scene is not drawn where opaque parts of the interface will cover it; what shows around
// and through the interface must be what a whole scene under it gives. The same frame with the
// element a shade short of opaque (so nothing is left out) is the reference.
TEST_F(GlDeviceTest, WhatTheInterfaceCoversIsLeftOutWithTheSamePicture) {
  // A panel picture: rounded, see-through corners and a see-through rim, an opaque middle.
  auto panel = std::make_shared<engine::Bitmap>();
  panel->width = panel->height = 64;
  panel->rgba.assign(64 * 64 * 4, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = std::max({12.0f - x, x - 51.0f, 0.0f});
      const float dy = std::max({12.0f - y, y - 51.0f, 0.0f});
      const bool rim = x < 3 || y < 3 || x > 60 || y > 60;
      const float inside = std::sqrt(dx * dx + dy * dy) <= 12 ? 1.0f : 0.0f;
      panel->rgba[(y * 64 + x) * 4 + 3] = static_cast<uint8_t>(rim ? 90 : 255 * inside);
    }
  panel->border[0] = panel->border[1] = panel->border[2] = panel->border[3] = 16;
  const engine::PictureProvider pictures = [panel](const std::string& name) {
    return name == "panel" ? std::shared_ptr<const engine::Bitmap>(panel) : nullptr;
  };
  struct Case {
    const char* name;
    std::string picture;
    engine::ScreenRect rect;
    bool leftOut;  // whether any of the scene is left out under it
  };
  const Case cases[] = {
      {"a plain colour", "", {20, 20, 500, 300}, true},
      {"a nine-sliced panel", "panel", {0, 0, 540, 420}, true},
      // Thinner than the margin the smoothing reads across: nothing to leave out.
      {"a narrow bar", "", {0, 600, 540, 50}, false},
  };
  for (const Case& c : cases) {
    DrawList list = Scene();
    list.ui.clear();
    UiDraw u;
    u.picture = c.picture;
    u.rect = c.rect;
    u.color = {0.9f, 0.85f, 0.8f, 1};
    list.ui.push_back(u);
    device_->RedrawNext();
    ++list.frame;
    const engine::Bitmap covered = Draw(list, pictures);
    EXPECT_EQ(device_->lastStats().coveredPixels > 0, c.leftOut) << c.name;
    list.ui[0].color.a = 0.999f;
    device_->RedrawNext();
    ++list.frame;
    const engine::Bitmap whole = Draw(list, pictures);
    EXPECT_EQ(device_->lastStats().coveredPixels, 0) << c.name;
    ASSERT_EQ(covered.rgba.size(), whole.rgba.size()) << c.name;
    int worst = 0;
    for (size_t i = 0; i < covered.rgba.size(); ++i)
      worst = std::max(worst, std::abs(int(covered.rgba[i]) - int(whole.rgba[i])));
    // A thousandth of the scene shows through the reference's element: at most a level or two.
    EXPECT_LE(worst, 2) << c.name;
  }
}

// A picture is kept by the device as a texture: once that is made, the bitmap's pixels go (the
// bitmap stays, with its size and borders, as the renderer's cached picture), and every later
// frame, a whole redraw too, shows it as the first did.
TEST_F(GlDeviceTest, APictureLetsItsPixelsGoOnceInATextureAndDrawsTheSameAfter) {
  auto badge = std::make_shared<engine::Bitmap>();
  badge->width = 48;
  badge->height = 32;
  badge->border[0] = 6;
  badge->rgba.resize(48 * 32 * 4);
  for (size_t i = 0; i < badge->rgba.size(); i += 4) {
    badge->rgba[i] = static_cast<uint8_t>(i % 251);
    badge->rgba[i + 1] = 40;
    badge->rgba[i + 2] = 200;
    badge->rgba[i + 3] = 255;
  }
  const engine::PictureProvider pictures = [badge](const std::string& name) {
    return name == "badge" ? std::shared_ptr<const engine::Bitmap>(badge) : nullptr;
  };
  DrawList list = Scene();
  UiDraw u;
  u.picture = "badge";
  u.rect = {300, 600, 200, 120};
  list.ui.push_back(u);
  device_->RedrawNext();
  ++list.frame;
  const engine::Bitmap first = Draw(list, pictures);
  EXPECT_TRUE(badge->rgba.empty()) << "the picture's pixels are kept after its texture is made";
  EXPECT_EQ(badge->width, 48);
  EXPECT_EQ(badge->border[0], 6);
  device_->RedrawNext();
  ++list.frame;
  const engine::Bitmap again = Draw(list, pictures);
  ASSERT_EQ(first.rgba.size(), again.rgba.size());
  EXPECT_TRUE(first.rgba == again.rgba) << "the picture drawn from its texture alone differs";
  // Blue shows where the picture is: it was drawn, not left blank.
  const size_t at = (static_cast<size_t>(kH - 1 - kH * 660 / 960) * kW + kW * 400 / 540) * 4;
  EXPECT_GT(int(again.rgba[at + 2]), 150);
  EXPECT_LT(int(again.rgba[at + 1]), 90);
}

// The shapes are carried into the GPU a piece at a time: shapes drawn after many others, past the
// first pieces, still get their own kind of drawing (an outline around one, the scene through a
// see-through one).
TEST_F(GlDeviceTest, OutlinedAndSeeThroughShapesAfterManyOthersDrawAsTheirKind) {
  struct Case {
    const char* what;
    void (*make)(MeshDraw&);
    bool (*seen)(int r, int g, int b);
  };
  const Case cases[] = {
      {"an outlined shape",
       [](MeshDraw& d) {
         d.outline = true;
         d.outlineColor = {1, 0, 1, 1};
         d.outlineWidth = 8;
       },
       [](int r, int g, int b) { return r > 200 && b > 200 && g < 60; }},
      {"a see-through shape",
       [](MeshDraw& d) {
         d.color = {0, 0, 1, 0.5f};
       },
       // Half blue over the white wall behind it.
       [](int r, int g, int b) { return b > 200 && r > 90 && r < 170 && g > 90 && g < 170; }},
  };
  for (const Case& c : cases) {
    DrawList list = Empty();
    // A white wall behind everything, then many small shapes far off to the side.
    MeshDraw wall;
    wall.shape = MeshShape::kBox;
    wall.size = {40, 40, 0.2f};
    wall.color = {1, 1, 1};
    wall.unlit = true;
    wall.model = Mat4::TRS({0, 0, 8}, {}, {1, 1, 1});
    list.meshes.push_back(wall);
    for (int i = 0; i < 300; ++i) {
      MeshDraw d;
      d.shape = MeshShape::kSphere;
      d.size = {0.1f, 0.1f, 0.1f};
      d.model = Mat4::TRS({-30.0f - i * 0.2f, 0, 0}, {}, {1, 1, 1});
      list.meshes.push_back(d);
    }
    MeshDraw d;
    d.shape = MeshShape::kBox;
    d.size = {1.5f, 1.5f, 1.5f};
    d.color = {0, 0, 1};
    d.unlit = true;
    d.model = Mat4::TRS({0, 1.5f, 3}, {}, {1, 1, 1});
    c.make(d);
    list.meshes.push_back(d);
    device_->RedrawNext();
    ++list.frame;
    const engine::Bitmap frame = Draw(list);
    ASSERT_FALSE(frame.empty()) << c.what;
    int seen = 0;
    for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4)
      seen += c.seen(frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]);
    EXPECT_GT(seen, 50) << c.what << " is not drawn as its kind";
  }
}

// The game opens behind its curtain: the very first frame draws only what lies over an opaque
// picture on the whole screen, without making the pictures behind it, and the next frame draws
// everything. A curtain a player could see through, or one short of the whole screen, leaves the
// first frame whole.
TEST_F(GlDeviceTest, TheFirstFrameBehindAnOpaqueFullScreenPictureDrawsOnlyWhatIsOverIt) {
  struct Case {
    const char* what;
    float alpha;        // of the curtain's tint
    uint8_t holeAlpha;  // of one of its pixels
    float width;        // of its rect (the screen is 540 wide)
    bool onlyOver;
  };
  const Case cases[] = {
      {"an opaque curtain", 1, 255, 540, true},
      {"a see-through tint", 0.9f, 255, 540, false},
      {"a see-through pixel", 1, 0, 540, false},
      {"short of the screen", 1, 255, 530, false},
  };
  for (const Case& c : cases) {
    SetUp();
    auto curtain = std::make_shared<engine::Bitmap>();
    curtain->width = curtain->height = 16;
    curtain->rgba.assign(16 * 16 * 4, 255);
    for (size_t i = 0; i < curtain->rgba.size(); i += 4)
      curtain->rgba[i + 1] = curtain->rgba[i + 2] = 0;  // red
    curtain->rgba[(8 * 16 + 8) * 4 + 3] = c.holeAlpha;
    auto behind = std::make_shared<engine::Bitmap>();
    behind->width = behind->height = 4;
    behind->rgba.assign(4 * 4 * 4, 255);
    int behindAsked = 0;
    const engine::PictureProvider pictures = [&](const std::string& name) {
      if (name == "behind") ++behindAsked;
      return name == "curtain"  ? std::shared_ptr<const engine::Bitmap>(curtain)
             : name == "behind" ? std::shared_ptr<const engine::Bitmap>(behind)
                                : nullptr;
    };
    DrawList list = Scene();
    UiDraw back;
    back.picture = "behind";
    back.rect = {100, 500, 200, 200};
    list.ui.push_back(back);
    UiDraw over;
    over.picture = "curtain";
    over.rect = {0, 0, c.width, 960};
    over.color = {1, 1, 1, c.alpha};
    list.ui.push_back(over);
    UiDraw label;  // a plain colour on the curtain
    label.rect = {200, 400, 100, 100};
    label.color = {0, 0, 1, 1};
    list.ui.push_back(label);

    ++list.frame;
    const engine::Bitmap first = Draw(list, pictures);
    EXPECT_TRUE(device_->lastStats().drawn) << c.what;
    EXPECT_EQ(device_->lastStats().sceneDrawn, !c.onlyOver) << c.what;
    EXPECT_EQ(behindAsked > 0, !c.onlyOver) << c.what;
    ASSERT_FALSE(first.empty()) << c.what;
    // What is over the curtain is drawn: the label in the middle of the screen.
    const size_t mid = (static_cast<size_t>(first.height / 2) * first.width + first.width / 2) * 4;
    EXPECT_GT(first.rgba[mid + 2], 200) << c.what;
    EXPECT_LT(first.rgba[mid], 60) << c.what;

    ++list.frame;
    const engine::Bitmap second = Draw(list, pictures);
    EXPECT_TRUE(device_->lastStats().drawn) << c.what;
    EXPECT_TRUE(device_->lastStats().sceneDrawn) << c.what << ": the second frame is whole";
    EXPECT_GT(behindAsked, 0) << c.what;
    if (c.onlyOver) {
      // Behind an opaque curtain, the whole frame looks as the first did.
      ASSERT_EQ(first.rgba.size(), second.rgba.size());
      EXPECT_EQ(BytesDiffering(first, second), 0u) << c.what;
    }
  }
}

}  // namespace

// The mipmap levels are made on the CPU (see Upload): each texel the rounded average of its 2x2
// block, where a size is odd the last row or column taken twice, for both texel sizes.
TEST(GlDeviceMipmaps, EachTexelIsItsBlocksRoundedAverageWithOddEdgesTakenTwice) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1, 1}, Size{2, 2}, Size{5, 3}, Size{1, 7}, Size{8, 1}, Size{7, 6}}) {
    for (const int channels : {1, 4}) {
      std::vector<uint8_t> above(static_cast<size_t>(size.w) * size.h * channels);
      for (size_t i = 0; i < above.size(); ++i)
        above[i] = static_cast<uint8_t>((i * 97 + 13) % 256);
      const int nw = std::max(1, size.w / 2), nh = std::max(1, size.h / 2);
      std::vector<uint8_t> below(static_cast<size_t>(nw) * nh * channels, 0xEE);
      engine::HalveMipLevel(above.data(), size.w, size.h, channels, below.data());
      auto at = [&](int x, int y, int c) {
        x = std::min(x, size.w - 1);
        y = std::min(y, size.h - 1);
        return static_cast<int>(above[(static_cast<size_t>(y) * size.w + x) * channels + c]);
      };
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          for (int c = 0; c < channels; ++c) {
            const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                            at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
            ASSERT_EQ(below[(static_cast<size_t>(y) * nw + x) * channels + c], (sum + 2) / 4)
                << size.w << " x " << size.h << ", " << channels << " channels, texel " << x << ", "
                << y << ", channel " << c;
          }
    }
  }
}

// The renderer: turns the active scene into one frame's draw list and hands it to a device.
//
// The same scene walk runs in every backend. The headless device keeps the draw list so that
// tests can check what the player would see; the OpenGL ES 3 device (desktop and browser) draws
// it. Pictures are named by strings and resolved through a provider the app installs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.hpp"
#include "platform/MeshRenderer.hpp"

namespace engine {

class Engine;
class Component;

/// An RGBA picture, 8 bits per channel, rows from top to bottom, not premultiplied.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0; }
  /// Nine-slice borders in pixels (left, bottom, right, top); zero stretches the whole picture.
  float border[4] = {0, 0, 0, 0};
};

/// Resolves a picture name ("icon:heart", "portrait:mia", "pack:1:grey", "data/x.png") to a
/// bitmap; null when the name means nothing. Called once per name: the renderer caches.
using PictureProvider = std::function<std::shared_ptr<const Bitmap>(const std::string& name)>;

/// A rectangle in logical screen pixels (origin bottom-left, y up).
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

/// How an interface image is cut by its fill amount.
enum class DrawFill { kNone, kHorizontal, kVertical, kRadial360 };

// ---- one frame's draw list ----

struct DrawCamera {
  Mat4 view;        // world to camera
  Mat4 projection;  // camera to clip space
  Vec3 position;    // world position of the eye
  Color clearColor{0.53f, 0.74f, 0.86f, 1};
  bool orthographic = false;
};

struct MeshDraw {
  Mat4 model;  // local to world, including the shape's offset
  MeshShape shape = MeshShape::kBox;
  Vec3 size{1, 1, 1};
  float cornerRadius = 0;
  Color color;
  bool flatShading = true;
  bool unlit = false;
  bool outline = false;  // part of an object with its outline on
  Color outlineColor{1, 1, 1, 1};
  float outlineWidth = 6;  // logical pixels
  uint64_t objectId = 0;
};

struct SpriteDraw {
  Vec3 position;    // world centre
  Quat rotation;    // used when not billboarded
  Vec2 size{1, 1};  // world units, scale applied
  bool billboard = true;
  std::string picture;
  Color color;
  bool flipX = false;
  int sortingOrder = 0;
  uint64_t objectId = 0;
};

/// A line of text placed in the 3D scene (a name over a seated figure): laid out in a rectangle
/// of `size` world units centred on `position`, in the plane the rotation gives (or facing the
/// camera when `billboard`), drawn with the interface's font.
struct WorldTextDraw {
  Vec3 position;    // world centre of the rectangle
  Quat rotation;    // used when not billboarded
  Vec2 size{1, 1};  // world units, scale applied
  bool billboard = false;
  std::string text;       // UTF-8
  float fontSize = 0.2f;  // world units
  Color color;
  int alignX = 1;  // 0 left, 1 centre, 2 right
  int alignY = 1;  // 0 bottom, 1 middle, 2 top
  bool bold = false;
  int sortingOrder = 0;
  uint64_t objectId = 0;
};

/// A particle in the world (size in world units) or in the interface (size in logical pixels).
struct ParticleDraw {
  Vec3 position;
  float size = 0.1f;
  float rotation = 0;  // degrees about the view axis
  Color color;
  std::string picture;  // empty: a soft round dot
};

/// One interface element, in drawing order (later ones on top).
struct UiDraw {
  enum class Kind { kImage, kText, kParticle } kind = Kind::kImage;
  ScreenRect rect;      // where the element sits, logical pixels
  float rotation = 0;   // degrees, counter-clockwise about the rect's centre
  Color color;          // tint, with group opacity already multiplied into alpha
  std::string picture;  // image: picture name; empty is a plain colour
  bool preserveAspect = false;
  DrawFill fill = DrawFill::kNone;
  float fillAmount = 1;  // 0..1
  int fillOrigin = 0;    // horizontal: 0 left 1 right; vertical: 0 bottom 1 top; radial: 0 bottom,
                         // 1 right, 2 top, 3 left
  bool fillClockwise = true;
  bool sliced = false;  // unused: pictures with borders are always nine-sliced
  std::string text;     // text: what it says (UTF-8)
  float fontSize = 40;  // logical pixels
  int alignX = 1;       // 0 left, 1 centre, 2 right
  int alignY = 1;       // 0 bottom, 1 middle, 2 top
  bool bold = false;
  bool clipped = false;  // inside a scroll view: drawn only within `clip`
  ScreenRect clip;
  uint64_t objectId = 0;
};

/// A full-screen pass over the finished frame (the circle wipe), with named parameters.
struct ScreenEffectDraw {
  std::string shader;  // "circle_wipe"
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, std::string> textures;  // picture names
};

struct DrawList {
  bool hasCamera = false;
  DrawCamera camera;
  std::vector<MeshDraw> meshes;
  std::vector<SpriteDraw> sprites;
  /// World texts draw among the sprites, by distance; one at the same place as a sprite (a name
  /// on its ribbon) draws after it.
  std::vector<WorldTextDraw> worldTexts;
  std::vector<ParticleDraw> particles;  // world particles
  std::vector<UiDraw> ui;               // interface, in drawing order
  std::vector<ScreenEffectDraw> effects;
  /// Logical screen size the interface is laid out on.
  float logicalWidth = 1080, logicalHeight = 1920;
  int64_t frame = 0;
  /// Empties the list for the next frame, keeping the strings' storage for `CopyOf`.
  void Clear();
  /// A copy of `s` made in storage an earlier frame's entries left behind, so that a steady frame
  /// copies its texts and picture names without allocating.
  std::string CopyOf(const std::string& s);

 private:
  std::vector<std::string> spare_;
  void Spare(std::string& s);
};

/// Where draw lists go. The headless device (the default) only keeps them.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  /// Draws one frame. `pictures` resolves names (cached); it stays valid during the call.
  virtual void Draw(
      const DrawList& list,
      const std::function<std::shared_ptr<const Bitmap>(const std::string&)>& pictures) = 0;
  /// Reads the last drawn frame back as RGBA, rows top-down. False when the device has no
  /// pixels (headless).
  virtual bool ReadPixels(Bitmap& out) { return (void)out, false; }
  /// Measures a line of text at `fontSize` logical pixels: width in logical pixels. The headless
  /// device estimates 0.55 em per character.
  virtual float MeasureText(const std::string& text, float fontSize, bool bold);
};

/// The engine's renderer service. On first use it registers a draw hook (frame phase 9) that
/// walks the active scene into a `DrawList` and hands it to the device.
class Renderer {
 public:
  /// The engine's renderer, created with the headless device on first use.
  static Renderer& Of(Engine& e);

  /// Replaces the device (the window installs the OpenGL one). Null restores headless.
  void SetDevice(std::unique_ptr<RenderDevice> device);
  RenderDevice& device() { return *device_; }

  /// Installs the picture provider; clears the picture cache.
  void SetPictureProvider(PictureProvider provider);
  /// The picture named `name`, cached; null when the provider has none (or is missing).
  std::shared_ptr<const Bitmap> Picture(const std::string& name);
  /// Whether `Picture(name)` has been asked for already (and so costs nothing now).
  bool HasPicture(const std::string& name) const { return cache_.count(name) != 0; }

  /// The last frame's draw list (what the player sees), for tests and automation.
  const DrawList& lastFrame() const { return list_; }
  /// Builds the draw list of the current scene now, without drawing it.
  const DrawList& Collect();

  /// Reads the last drawn frame back (RGBA, top-down rows); false headless.
  bool ReadPixels(Bitmap& out) { return device_->ReadPixels(out); }
  /// Width of a line of text in logical pixels, as the device will draw it.
  float MeasureText(const std::string& text, float fontSize, bool bold = false) {
    return device_->MeasureText(text, fontSize, bold);
  }

  /// Called after each frame is drawn, before it is shown (screenshots read pixels here).
  void OnFrameDrawn(std::function<void()> fn) { afterDraw_.push_back(std::move(fn)); }

  /// A step of the scene walk for components the renderer does not know itself (cameras, the
  /// interface, particles, outlines, screen effects): it adds to or edits the list. Steps run in
  /// the order added, before the meshes and sprites are gathered, or after them when
  /// `afterScene` is set (outlines mark meshes that already exist).
  using CollectStep = std::function<void(Engine&, DrawList&)>;
  void AddCollector(CollectStep step, bool afterScene = false);

  /// Decides which image effects belong to the camera being drawn (null: all of them).
  void SetImageEffectFilter(std::function<bool(const Component*)> f) {
    effectCamera_ = std::move(f);
  }

  /// Skip drawing (the scene walk still runs); for benchmarks.
  bool enabled = true;

  explicit Renderer(Engine& e);

 private:
  void DrawFrame();
  void CollectImageEffects();
  Engine* engine_;
  std::unique_ptr<RenderDevice> device_;
  PictureProvider provider_;
  std::unordered_map<std::string, std::shared_ptr<const Bitmap>> cache_;
  DrawList list_;
  std::vector<std::function<void()>> afterDraw_;
  std::vector<CollectStep> collectors_;
  std::vector<CollectStep> lateCollectors_;
  std::function<bool(const Component*)> effectCamera_;
};

/// Writes `image` as a PNG file. False (nothing written) when it cannot.
bool WritePng(const std::string& path, const Bitmap& image);
/// Reads a PNG (or other stb-readable) file as RGBA; an empty bitmap when it cannot.
Bitmap ReadPng(const std::string& path);

}  // namespace engine

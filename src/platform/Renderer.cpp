/*
 * Walks the scene once a frame into a reused draw list, then passes that list to the current
 * device along with a cached picture lookup. Early collectors run first and may supply the camera,
 * then meshes, sprites and image effects are gathered, and late collectors edit the result. The
 * list stays readable until the next Collect() empties it. The PNG helpers at the end convert
 * between files and RGBA bitmaps.
 */
#include "platform/Renderer.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.hpp"
#include "platform/ImageEffect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/SpriteRenderer.hpp"
#include "platform/Transform.hpp"

// stb's PNG reader and writer: this file holds their one implementation in the engine.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {

/// Kept only by the headless device; nothing to draw onto.
class HeadlessDevice : public RenderDevice {
 public:
  void Draw(const DrawList&,
            const std::function<std::shared_ptr<const Bitmap>(const std::string&)>&) override {}
};

Mat4 Translation(Vec3 t) {
  Mat4 m;
  m.m[3][0] = t.x, m.m[3][1] = t.y, m.m[3][2] = t.z;
  return m;
}

bool Visible(const Component* c) {
  return c->isActiveAndEnabled() && !c->gameObject()->isDestroying();
}

}  // namespace

void DrawList::Spare(std::string& s) {
  // Short strings live inside the string itself: only heap storage is worth keeping.
  if (s.capacity() > std::string().capacity()) spare_.push_back(std::move(s));
}

// Takes the most recently spared string and overwrites its text, which allocates only if its
// storage is too small. Text that fits inside a string object is copied directly, leaving the
// spares for longer text.
std::string DrawList::CopyOf(const std::string& s) {
  if (spare_.empty() || s.size() <= std::string().capacity()) return s;
  std::string out = std::move(spare_.back());
  spare_.pop_back();
  out.assign(s);
  return out;
}

// Strings must be spared before their vectors are cleared, or their storage would be freed with
// them. The logical screen size is left as it was and carries over to the next frame.
void DrawList::Clear() {
  for (SpriteDraw& s : sprites)
    Spare(s.picture);
  for (WorldTextDraw& w : worldTexts)
    Spare(w.text);
  for (ParticleDraw& p : particles)
    Spare(p.picture);
  for (UiDraw& u : ui) {
    Spare(u.text);
    Spare(u.picture);
  }
  hasCamera = false;
  meshes.clear();
  sprites.clear();
  worldTexts.clear();
  particles.clear();
  ui.clear();
  effects.clear();
}

float RenderDevice::MeasureText(const std::string& text, float fontSize, bool bold) {
  // Count code points, not bytes, so that accents do not widen a label.
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "café" is five bytes but
  // counts 4, giving 4 * 40 * 0.55 = 88 at size 40, or 96 in bold.
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++n;
  return static_cast<float>(n) * fontSize * (bold ? 0.6f : 0.55f);
}

Renderer& Renderer::Of(Engine& e) {
  if (Renderer* r = e.TryGet<Renderer>()) return *r;
  Renderer& r = e.Provide(std::make_unique<Renderer>(e));
  // Registered only on creation, so later calls to Of() do not make the scene draw twice a frame.
  e.AddHook(FramePhase::kDraw, [&r] { r.DrawFrame(); });
  return r;
}

Renderer::Renderer(Engine& e) : engine_(&e), device_(std::make_unique<HeadlessDevice>()) {}

void Renderer::SetDevice(std::unique_ptr<RenderDevice> device) {
  // The device is never null, which lets DrawFrame() and the header's forwarding methods use it
  // unchecked.
  device_ = device ? std::move(device) : std::make_unique<HeadlessDevice>();
}

void Renderer::SetPictureProvider(PictureProvider provider) {
  provider_ = std::move(provider);
  // Cached pictures and misses came from the old provider, so names must be resolved again.
  cache_.clear();
}

std::shared_ptr<const Bitmap> Renderer::Picture(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  std::shared_ptr<const Bitmap> b = provider_ ? provider_(name) : nullptr;
  if (b && b->empty()) b = nullptr;
  // A miss is cached too, so an unknown name costs one look-up, not one per frame.
  cache_[name] = b;
  return b;
}

const DrawList& Renderer::Collect() {
  list_.Clear();
  list_.frame = engine_->time().frameCount;
  for (const CollectStep& step : collectors_)
    step(*engine_, list_);
  // Tested only after the early collectors, since one of them may have set the camera; a late
  // collector comes too late to prevent this fallback.
  if (!list_.hasCamera) {
    // No camera in the scene: look at the origin from the front, as a level camera would.
    list_.hasCamera = true;
    Vec3 eye{0, 6, -8};
    Quat rot = Quat::LookRotation(Vec3{0, 0, 0} - eye);
    list_.camera.position = eye;
    // The view matrix maps world to camera, hence the inverse of the camera's own placement.
    list_.camera.view = Mat4::TRS(eye, rot, {1, 1, 1}).Inverse();
    list_.camera.projection =
        Mat4::Perspective(45, list_.logicalWidth / list_.logicalHeight, 0.1f, 200);
  }
  for (MeshRenderer* m : engine_->ComponentsOf<MeshRenderer>()) {
    if (!Visible(m)) continue;
    MeshDraw d;
    d.model = m->transform()->localToWorldMatrix() * Translation(m->offset);
    d.shape = m->shape;
    d.size = m->size;
    d.cornerRadius = m->cornerRadius;
    d.color = m->color;
    d.flatShading = m->flatShading;
    d.unlit = m->unlit;
    d.objectId = m->gameObject()->id();
    list_.meshes.push_back(d);
  }
  for (SpriteRenderer* s : engine_->ComponentsOf<SpriteRenderer>()) {
    if (!Visible(s)) continue;
    SpriteDraw d;
    Transform* t = s->transform();
    d.position = t->position();
    d.rotation = t->rotation();
    Vec3 ls = t->lossyScale();
    // A SpriteDraw has no matrix to carry scale, so it goes into the size: 2 by 1 under a scale of
    // 3 becomes 6 by 3.
    d.size = {s->size.x * ls.x, s->size.y * ls.y};
    d.billboard = s->billboard;
    d.picture = list_.CopyOf(s->sprite);
    d.color = s->color;
    d.flipX = s->flipX;
    d.sortingOrder = s->sortingOrder;
    d.objectId = s->gameObject()->id();
    list_.sprites.push_back(std::move(d));
  }
  CollectImageEffects();
  for (const CollectStep& step : lateCollectors_)
    step(*engine_, list_);
  return list_;
}

void Renderer::CollectImageEffects() {
  // Effects chain in creation order: each one reads what the previous one wrote.
  RenderTexture current(static_cast<int>(list_.logicalWidth),
                        static_cast<int>(list_.logicalHeight));
  auto effects = engine_->ComponentsOf<ImageEffect>();
  // By index: an effect's pass may add components.
  for (size_t i = 0; i < effects.size(); ++i) {
    ImageEffect* fx = effects[i];
    if (!Visible(fx)) continue;
    if (effectCamera_ && effectCamera_(fx) == false) continue;
    RenderTexture dst(current.width(), current.height());
    fx->OnRenderImage(current, dst);
    // Blit() has already put the source's passes first, so this replaces the chain instead of
    // appending. An effect that writes nothing is skipped: if A and C blit but B does not, the
    // passes are A, then C.
    if (dst.written) current.passes = dst.passes;
  }
  for (const Material& m : current.passes) {
    ScreenEffectDraw e;
    e.shader = m.shader().name;
    e.floats = m.floats();
    e.colors = m.colors();
    e.textures = m.textures();
    list_.effects.push_back(std::move(e));
  }
}

void Renderer::AddCollector(CollectStep step, bool afterScene) {
  (afterScene ? lateCollectors_ : collectors_).push_back(std::move(step));
}

void Renderer::DrawFrame() {
  Collect();
  // The list is collected even when drawing is off, so lastFrame() stays current, but the
  // after-draw callbacks do not run.
  if (!enabled) return;
  device_->Draw(list_, [this](const std::string& n) { return Picture(n); });
  for (size_t i = 0; i < afterDraw_.size(); ++i)
    afterDraw_[i]();
}

bool WritePng(const std::string& path, const Bitmap& image) {
  // Refuses a buffer shorter than the dimensions claim, which the PNG writer would read past. The
  // cast makes the product size_t, so large images do not overflow int.
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

Bitmap ReadPng(const std::string& path) {
  Bitmap b;
  int w = 0, h = 0, n = 0;
  // The final 4 requests RGBA whatever the file holds, so the copy below can count on four bytes
  // per pixel; n only receives the file's own channel count.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) return b;
  b.width = w;
  b.height = h;
  b.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return b;
}

}  // namespace engine

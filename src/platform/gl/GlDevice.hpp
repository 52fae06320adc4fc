// The OpenGL ES 3.0 / WebGL 2 device: draws a frame's draw list with GLSL ES 3.00 shaders.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GlyphAtlas.hpp"
#include "platform/Renderer.hpp"

namespace engine {

/// Needs a current GL ES 3 context for its whole life (create it after the context, destroy it
/// before). The logical 1080 x 1920 screen is scaled uniformly into the drawable and letterboxed.
class GlDevice : public RenderDevice {
 public:
  /// `font` and `boldFont` are TrueType files; a missing bold font falls back to the regular one,
  /// a missing regular font draws no text (and says so once on standard error).
  GlDevice(const std::string& font, const std::string& boldFont);
  ~GlDevice() override;

  /// Compiles the shaders. False, with `error` set, when the context cannot run them.
  bool Init(std::string& error);
  /// The drawable's size in pixels (call on every resize; high-DPI drawables are larger than the
  /// window).
  void SetDrawableSize(int width, int height);
  /// Where the logical screen sits in the drawable, in drawable pixels (origin bottom-left).
  ScreenRect viewport() const { return viewport_; }

  void Draw(
      const DrawList& list,
      const std::function<std::shared_ptr<const Bitmap>(const std::string&)>& pictures) override;
  bool ReadPixels(Bitmap& out) override;
  float MeasureText(const std::string& text, float fontSize, bool bold) override;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct Texture {
    std::weak_ptr<const Bitmap> source;
    unsigned id = 0;
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
  };
  using Pictures = std::function<std::shared_ptr<const Bitmap>(const std::string&)>;

  const GpuMesh& MeshFor(const MeshDraw& d);
  unsigned TextureFor(const std::string& picture, const Pictures& pictures,
                      const Bitmap** bitmap = nullptr);
  void EnsureTarget(Target& t, int w, int h, bool depth);
  void DrawMeshes(const DrawList& list);
  void DrawWorldQuads(const DrawList& list, const Pictures& pictures);
  void DrawEffects(const DrawList& list, const Pictures& pictures);
  void DrawUi(const DrawList& list, const Pictures& pictures);
  void DrawImage(const UiDraw& u, const Pictures& pictures);
  void DrawText(const UiDraw& u);
  /// A world text among the sprites (the quad program is in use, depth test on).
  void DrawWorldText(const WorldTextDraw& t);
  /// Streams quads (6 vertices each: x, y, z, u, v, local u, local v) and draws them.
  void Quads(const std::vector<float>& verts);
  void SetFill(DrawFill fill, float amount, int origin, bool clockwise);

  std::unique_ptr<GlyphAtlas> font_, bold_;
  unsigned fontTex_ = 0, boldTex_ = 0;
  unsigned meshProg_ = 0, outlineProg_ = 0, quadProg_ = 0, wipeProg_ = 0;
  unsigned quadVao_ = 0, quadVbo_ = 0;
  unsigned white_ = 0, dot_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  std::map<const Bitmap*, Texture> textures_;
  Target scene_, fx_[2];
  /// The 3D pass renders into multisampled buffers (when the driver has them) and is resolved
  /// into `scene_`.
  struct Multisample {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0, samples = 0;
    bool failed = false;
  } msaa_;
  bool EnsureMultisample(int w, int h);
  int drawW_ = 1, drawH_ = 1;
  ScreenRect viewport_;
  Mat4 viewProj_;
  Vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0};
  bool warnedFont_ = false;
};

}  // namespace engine

// The OpenGL ES 3.0 / WebGL 2 device: draws a frame's draw list with GLSL ES 3.00 shaders.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/GlyphAtlas.hpp"
#include "platform/PrimitiveMesh.hpp"
#include "platform/Renderer.hpp"

namespace engine {

/// Needs a current GL ES 3 context for its whole life (create it after the context, destroy it
/// before). The logical screen (which takes the drawable's shape) fills the drawable.
class GlDevice : public RenderDevice {
 public:
  /// Where a picture is opaque: with `any`, a band across it (the full width less `inset` left
  /// and right, between its top and bottom nine-slice borders) and a band down it (the full
  /// height less `inset` at the bottom and top, between its side borders). Insets in the
  /// picture's pixels: left, bottom, right, top.
  struct OpaqueBands {
    bool any = false;
    float inset[4] = {0, 0, 0, 0};
  };
  /// `font` and `boldFont` are TrueType files; a missing bold font falls back to the regular one,
  /// a missing regular font draws no text (and says so once on standard error).
  GlDevice(const std::string& font, const std::string& boldFont);
  /// The same with the fonts' atlases baked already (the browser bakes each in a start-up step of
  /// its own). A null or failed `bold` falls back to `font`.
  GlDevice(std::unique_ptr<GlyphAtlas> font, std::unique_ptr<GlyphAtlas> bold);
  ~GlDevice() override;

  /// Hands the shaders to the GPU to compile and link while the caller goes on with other work
  /// (the browser's start-up gives it a few frames); `Init` then only collects them. Optional:
  /// `Init` starts them itself.
  void StartInit();
  /// Whether every shader StartInit sent is built, asked without waiting: only where the GPU
  /// builds them in the background and says so (KHR_parallel_shader_compile switched on).
  bool ShadersBuilt() const;
  /// Compiles the shaders. False, with `error` set, when the context cannot run them.
  bool Init(std::string& error);
  /// The same work in `kInitSteps` pieces, run in order 0, 1, ... instead of `Init` (the
  /// browser's start-up gives the page its turn between them): the first `kPrograms` each
  /// collect a program (false, with `error` set, when it does not build), the rest make the
  /// buffers and the textures of the dot and each font.
  static constexpr int kPrograms = 8;
  static constexpr int kInitSteps = kPrograms + 3;
  bool InitStep(int step, std::string& error);
  /// A program StartInit sent off: the program, its vertex and its fragment shader.
  struct ProgramBuild {
    unsigned program = 0, vs = 0, fs = 0;
  };
  /// The drawable's size in pixels (call on every resize; high-DPI drawables are larger than the
  /// window).
  void SetDrawableSize(int width, int height);
  /// The next `Draw` draws the whole frame even if nothing in it changed: the window's contents
  /// were lost (uncovered, resized) or are about to be read back.
  void RedrawNext() {
    sceneValid_ = screenValid_ = false;
    forcedFrames_ = kRedrawFrames;
  }
  /// Where the logical screen sits in the drawable, in drawable pixels (origin bottom-left).
  ScreenRect viewport() const { return viewport_; }

  void Draw(
      const DrawList& list,
      const std::function<std::shared_ptr<const Bitmap>(const std::string&)>& pictures) override;
  bool ReadPixels(Bitmap& out) override;
  /// What the last `Draw` handed the driver: draw calls, triangles, whether the 3D scene was
  /// rasterised again (false: the last image was reused, nothing in it having changed) and
  /// whether anything was drawn at all (false: the frame is the one already shown, so there is
  /// nothing to present).
  struct Stats {
    int drawCalls = 0;
    long triangles = 0;
    bool sceneDrawn = false;
    bool drawn = false;
    /// Pixels of the scene left out under opaque parts of the interface (the areas of the
    /// rectangles left out, which may overlap).
    long coveredPixels = 0;
  };
  const Stats& lastStats() const { return stats_; }
  /// Shapes' meshes kept for building the batch again (those the last batch used).
  size_t keptMeshes() const { return meshes_.size(); }
  float MeasureText(const std::string& text, float fontSize, bool bold) override;

 private:
  struct Texture {
    std::weak_ptr<const Bitmap> source;
    unsigned id = 0;
    OpaqueBands opaque;
  };
  /// A rectangle of the scene image in its pixels (x0, y0 inclusive; x1, y1 exclusive).
  struct PixelRect {
    int x0, y0, x1, y1;
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
  };
  /// A primitive shape's mesh is told apart by its kind, its size in thousandths, whether it
  /// is flat-shaded (faceted, see `PrimitiveMesh::Faceted`) and its detail.
  struct MeshKey {
    int32_t shape, x, y, z, r, flat, detail;
    bool operator==(const MeshKey&) const = default;
  };
  struct MeshKeyHash {
    size_t operator()(const MeshKey& k) const;
  };
  /// A mesh kept for the batch, with the last batch that used it.
  struct CachedMesh {
    PrimitiveMesh mesh;
    uint64_t batch = 0;
  };
  /// A text laid out in a box of its size at the origin.
  struct TextLayout {
    std::string text;
    float fontSize = 0, width = 0, height = 0;
    int alignX = 0, alignY = 0;
    const GlyphAtlas* atlas = nullptr;
    std::vector<GlyphQuad> quads;
  };
  struct WorldItem {
    const SpriteDraw* sprite;
    const WorldTextDraw* text;
    int sortingOrder;
    float distance;
    size_t index;
  };
  using Pictures = std::function<std::shared_ptr<const Bitmap>(const std::string&)>;

  const PrimitiveMesh& MeshFor(const MeshDraw& d, MeshDetail detail);
  /// Picks the pixels per world unit the shapes are cut for (`detailScale_`) from this frame's
  /// camera (`viewProj_`).
  void PickDetailScale(const DrawList& list);
  /// The detail `d` needs at `detailScale_`.
  MeshDetail DetailOnScreen(const MeshDraw& d) const;
  unsigned TextureFor(const std::string& picture, const Pictures& pictures,
                      const Bitmap** bitmap = nullptr, OpaqueBands* opaque = nullptr);
  /// The parts of the scene the interface will cover with opaque pictures or colours (the
  /// panels under the hints and the cards), less a margin the edge smoothing reads across: the
  /// 3D pass and the smoothing skip them. A kept scene image is drawn again when part of what it
  /// left out comes into view.
  void FindCover(const DrawList& list, const Pictures& pictures);
  /// The last of the interface's elements that hides everything drawn before it (an opaque
  /// picture or colour over the whole screen, such as the curtain the game opens behind), or -1.
  int TopCover(const DrawList& list, const Pictures& pictures);
  void EnsureTarget(Target& t, int w, int h, bool depth);
  /// Everything the 3D pass draws, as one number: equal numbers draw the same image.
  uint64_t SceneHash(const DrawList& list, int vw, int vh) const;
  /// The same for what is drawn over it (interface, effects) and the drawable's size.
  uint64_t ScreenHash(const DrawList& list) const;
  /// Carries every mesh into the world in one vertex buffer (opaque, opaque outlined, then the
  /// see-through ones far to near) and the outlines into another; kept while nothing changes.
  void BuildMeshBatch(const DrawList& list);
  /// Writes the opaque shapes' triangles again in the batch's order, leaving out those whose
  /// back is to the eye when `eye` is given (a camera with a centre of projection): what the
  /// GPU would cull, without its vertex work and setup.
  void WriteOpaqueTriangles(const Vec3* eye);
  void DrawElements(size_t from, size_t to);
  void DrawMeshes(const DrawList& list);
  void DrawWorldQuads(const DrawList& list, const Pictures& pictures);
  void DrawEffects(const DrawList& list, const Pictures& pictures);
  /// The interface's elements from `from` on.
  void DrawUi(const DrawList& list, const Pictures& pictures, size_t from = 0);
  void DrawImage(const UiDraw& u, const Pictures& pictures);
  void DrawText(const UiDraw& u);
  /// A world text among the sprites (the quad program is in use, depth test on).
  void DrawWorldText(const WorldTextDraw& t);
  template <class At>
  void PushGlyphs(const std::vector<GlyphQuad>& qs, At at, const Color& color, bool bold);
  const std::vector<GlyphQuad>& LaidOut(const GlyphAtlas& atlas, const std::string& text,
                                        float fontSize, float width, float height, int alignX,
                                        int alignY);

  // Quads are gathered and drawn together until the picture they sample changes (texts sample
  // the fonts, on their own units, and plain colours nothing) or they need another program:
  // pictures, texts and plain colours each have a small one, and only quads with a fill go
  // through the full program.
  static constexpr size_t kQuadFloats = 13;
  static constexpr int kFullQuad = 0, kPictureQuad = 1, kTextQuad = 2, kQuadPrograms = 3;
  unsigned QuadProgram(int kind) const;
  /// From here until a pass's last FlushQuads, each batch of quads picks its program by its
  /// quads' kind and draws with `mvp` (the wipe and the smoothing set their own program instead).
  void UseQuadPrograms(const Mat4& mvp);
  static float QuadCode(int mode, DrawFill fill, int origin, bool clockwise);
  void Sample(unsigned texture);
  void PushQuad(const Vec3 p[4], const Vec2 uv[4], const Vec2 l[4], const Color& c, float code,
                float amount);
  /// Draws everything gathered: the batch, then the texts held back.
  void FlushQuads();
  /// Draws the batch alone (the texts held back are drawn after it in any case).
  void FlushBatch();
  /// One draw of `verts` with `texture` on unit 0: through the program of `kind` while a pass
  /// picks them (UseQuadPrograms), else through the program in use.
  void DrawQuads(std::vector<float>& verts, int kind, unsigned texture);
  static void AppendQuad(std::vector<float>& into, const Vec3 p[4], const Vec2 uv[4],
                         const Vec2 l[4], const Color& c, float code, float amount);
  void BindFonts();

  std::unique_ptr<GlyphAtlas> font_, bold_;
  ProgramBuild building_[kPrograms];
  bool started_ = false;
  unsigned fontTex_ = 0, boldTex_ = 0;
  unsigned meshProg_ = 0, outlineProg_ = 0, quadProg_ = 0, wipeProg_ = 0, smoothProg_ = 0;
  unsigned pictureProg_ = 0, textProg_ = 0, flatProg_ = 0;
  unsigned quadVao_ = 0, quadVbo_ = 0;
  unsigned meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
  unsigned outlineVao_ = 0, outlineVbo_ = 0, outlineIbo_ = 0;
  unsigned white_ = 0, dot_ = 0;
  // Only the meshes of the batch last built: those of another level or of another view's detail
  // go once a batch no longer uses them.
  std::unordered_map<MeshKey, CachedMesh, MeshKeyHash> meshes_;
  uint64_t batches_ = 0;
  std::map<const Bitmap*, Texture> textures_;
  std::unordered_map<uint64_t, TextLayout> layouts_;
  Target scene_, fx_[2];
  int drawW_ = 1, drawH_ = 1;
  ScreenRect viewport_;
  Mat4 viewProj_;
  Vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0};
  bool warnedFont_ = false;
  Stats stats_;
  // The scene image kept in `scene_` and what it shows.
  bool sceneValid_ = false;
  uint64_t sceneHash_ = 0;
  // The frame last drawn to the screen.
  bool screenValid_ = false;
  uint64_t screenHash_ = 0;
  int forcedFrames_ = 0;
  bool firstDrawn_ = false;
  int64_t lastDrawnFrame_ = 0;
  /// Even a still screen is drawn again this often (frames): a window whose contents a desktop
  /// lost without saying so comes back by itself.
  static constexpr int64_t kRefreshFrames = 240;
  /// Frames drawn whole after the window's contents were lost: a loaded desktop may give the
  /// window its new buffers many frames late.
  static constexpr int kRedrawFrames = 120;
  // The mesh batch and what it was built from.
  bool batchBuilt_ = false;
  uint64_t batchHash_ = 0;
  // Where the batch's index ranges end: opaque (flat program, then the full one), opaque
  // outlined (the same), then see-through (`meshIndexCount_`).
  size_t plainFlatEnd_ = 0, plainEnd_ = 0, outlinedFlatEnd_ = 0, outlinedEnd_ = 0;
  size_t meshIndexCount_ = 0, outlineIndexCount_ = 0;
  std::vector<const MeshDraw*> batchOrder_, clear_;
  /// The opaque shapes of the batch, in its order, as the per-frame culling needs them.
  struct BatchMesh {
    const PrimitiveMesh* mesh;
    Mat4 inverse;   // the world into the shape's own space
    uint32_t base;  // its first vertex in the batch
    int group;      // plain flat, plain, outlined flat, outlined
    bool mirrored, plane, cullable;
  };
  std::vector<BatchMesh> batchMeshes_;
  // Where the opaque groups end as the index buffer holds them now, and the eye they were culled
  // for (none: every triangle, as built).
  size_t drawnEnds_[4] = {0, 0, 0, 0};
  bool culled_ = false;
  Vec3 culledEye_;
  std::vector<MeshDetail> details_;  // of each of the list's meshes
  float detailScale_ = 0;
  // The pieces a batch is carried into its buffers in (see BatchFill).
  std::vector<float> fillFloats_;
  std::vector<uint32_t> fillIndices_;
  // The quads gathered so far and the picture they sample.
  std::vector<float> quadVerts_;
  unsigned batchTex_ = 0;
  bool batchSamples_ = false;
  // The program of the quads gathered so far, and the matrix the quad programs draw with.
  bool quadRouting_ = false;
  int batchKind_ = kFullQuad;
  Mat4 quadMvp_;
  bool quadMvpSet_[kQuadPrograms] = {false, false, false};
  int quadMvpAt_[kQuadPrograms] = {-1, -1, -1};
  // In the interface, texts are held back while the pictures after them cover none of them
  // (`textBox_`: what they cover, in the quads' units: x0, y0, x1, y1).
  bool holdTexts_ = false;
  std::vector<float> heldTexts_;
  float textBox_[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  std::vector<PixelRect> cover_;
  /// What the kept scene image left out.
  std::vector<PixelRect> keptCover_;
  std::vector<int> coverEdges_;
  std::vector<WorldItem> order_;
  std::vector<const ParticleDraw*> particles_;
};

/// The mipmap level below `above` (`w` x `h`, `channels` 1 or 4 bytes a texel) into `below`
/// (max(1, w / 2) x max(1, h / 2)): each texel the rounded average of its 2x2 block, the last row
/// or column taken twice where the size is odd.
void HalveMipLevel(const uint8_t* above, int w, int h, int channels, uint8_t* below);

}  // namespace engine

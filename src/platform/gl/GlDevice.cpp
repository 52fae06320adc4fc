#include "platform/gl/GlDevice.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Letterbox.hpp"
#include "platform/PrimitiveMesh.hpp"

namespace engine {

namespace {

// ---- shaders (GLSL ES 3.00, shared with the browser build) ----

const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  gl_Position = uViewProj * w;
}
)";

// One warm light from the upper left front and a sky/ground ambient: the game's soft toy look.
const char* kMeshFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uFlat;
uniform int uUnlit;
uniform vec3 uEye;
out vec4 frag;
void main() {
  if (uUnlit == 1) { frag = uColor; return; }
  vec3 n = uFlat == 1 ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorld);
  if (dot(n, toEye) < 0.0) n = -n;
  vec3 L = normalize(vec3(-0.45, 1.0, -0.55));
  float diff = max(dot(n, L), 0.0);
  vec3 sky = vec3(1.0, 0.98, 0.95);
  vec3 ground = vec3(0.62, 0.60, 0.70);
  vec3 amb = mix(ground, sky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
  vec3 c = uColor.rgb * (amb * 0.58 + vec3(1.0, 0.96, 0.88) * diff * 0.52) + rim;
  frag = vec4(c, uColor.a);
}
)";

const char* kOutlineVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec3 aOut;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec2 uPush;  // outline width in clip units per axis
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec4 c = uViewProj * w;
  vec3 o = mat3(uModel) * aOut;
  vec4 c2 = uViewProj * vec4(w.xyz + normalize(o + vec3(1e-6)) * 0.01, 1.0);
  vec2 d = c2.xy / c2.w - c.xy / c.w;
  if (length(d) > 1e-7) c.xy += normalize(d) * uPush * c.w;
  gl_Position = c;
}
)";

const char* kOutlineFs = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 frag;
void main() { frag = uColor; }
)";

const char* kQuadVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
uniform mat4 uMVP;
out vec2 vUV;
out vec2 vLocal;
void main() {
  vUV = aUV;
  vLocal = aLocal;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// Images, sprites, text and particles. vLocal runs 0..1 over the whole element, so the fill
// methods cut nine-sliced images correctly too.
const char* kQuadFs = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec2 vLocal;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uMode;  // 0: colour picture, 1: coverage in red (text)
uniform int uFill;  // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uAmount;
uniform int uOrigin;
uniform int uClockwise;
out vec4 frag;
void main() {
  if (uFill == 1) {
    if (uOrigin == 0 ? vLocal.x > uAmount : vLocal.x < 1.0 - uAmount) discard;
  } else if (uFill == 2) {
    if (uOrigin == 0 ? vLocal.y > uAmount : vLocal.y < 1.0 - uAmount) discard;
  } else if (uFill == 3) {
    if (uAmount <= 0.0) discard;
    vec2 d = vLocal - 0.5;
    float a = atan(d.y, d.x);
    float start = uOrigin == 0 ? -1.5707963 : uOrigin == 1 ? 0.0 : uOrigin == 2 ? 1.5707963
                                                                               : 3.1415926;
    float t = uClockwise == 1 ? start - a : a - start;
    t = mod(t, 6.2831853);
    if (t > uAmount * 6.2831853) discard;
  }
  vec4 t = texture(uTex, vUV);
  frag = uMode == 1 ? vec4(uColor.rgb, uColor.a * t.r) : t * uColor;
  if (frag.a <= 0.002) discard;
}
)";

// The circle wipe: the scene inside a circle of "_Radius" (1.2 open, 0 closed), in a space of
// "_Horizontal" by "_Vertical" proportions normalised by "_RadiusSpeed"; outside, the fade colour
// times the fade picture.
const char* kWipeFs = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec2 vLocal;
uniform sampler2D uTex;
uniform sampler2D uFadeTex;
uniform int uHasFadeTex;
uniform float uRadius;
uniform float uHorizontal;
uniform float uVertical;
uniform float uRadiusSpeed;
uniform vec4 uFadeColour;
out vec4 frag;
void main() {
  vec4 scene = texture(uTex, vUV);
  vec2 p = (vLocal - 0.5) * 2.0 * vec2(uHorizontal, uVertical) / max(uRadiusSpeed, 1e-4);
  float d = length(p);
  float outside = clamp((d - uRadius) / 0.006 + 1.0, 0.0, 1.0);
  // The fade picture is laid over the fade colour, tiled; where it is see-through the plain
  // colour shows, so the outside is always fully covered.
  vec3 fade = uFadeColour.rgb;
  if (uHasFadeTex == 1) {
    vec4 t = texture(uFadeTex, fract(vLocal * vec2(uHorizontal, uVertical) / 3.0));
    fade = mix(fade, t.rgb * uFadeColour.rgb, t.a);
  }
  frag = vec4(mix(scene.rgb, fade, outside * uFadeColour.a), 1.0);
}
)";

// A program being built: its shaders are compiled and linked without waiting, and only the link
// status is asked for, once every program has been sent. Each status asked for right after its
// compile is a wait for the GPU: in a browser, a round trip to its GPU process per shader.
struct Building {
  unsigned program = 0, vs = 0, fs = 0;
};

unsigned CompileShader(unsigned type, const char* src) {
  unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

Building StartLink(const char* vs, const char* fs) {
  Building b;
  b.vs = CompileShader(GL_VERTEX_SHADER, vs);
  b.fs = CompileShader(GL_FRAGMENT_SHADER, fs);
  b.program = glCreateProgram();
  glAttachShader(b.program, b.vs);
  glAttachShader(b.program, b.fs);
  glLinkProgram(b.program);
  return b;
}

// The linked program, or 0 with the shaders' and the program's logs added to `error`.
unsigned FinishLink(const Building& b, std::string& error) {
  int ok = 0;
  glGetProgramiv(b.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    for (unsigned s : {b.vs, b.fs}) {
      int compiled = 0;
      glGetShaderiv(s, GL_COMPILE_STATUS, &compiled);
      if (compiled) continue;
      log[0] = 0;
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error += log;
    }
    log[0] = 0;
    glGetProgramInfoLog(b.program, sizeof log, nullptr, log);
    error += log;
  }
  glDeleteShader(b.vs);
  glDeleteShader(b.fs);
  if (!ok) glDeleteProgram(b.program);
  return ok ? b.program : 0;
}

int Loc(unsigned prog, const char* name) {
  return glGetUniformLocation(prog, name);
}

unsigned MakeTexture(int w, int h, const uint8_t* rgba, bool smooth) {
  unsigned t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

unsigned MakeCoverageTexture(const GlyphAtlas& a) {
  unsigned t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.size(), a.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
               a.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

Mat4 Ortho2D(float w, float h) {
  Mat4 m;
  m.m[0][0] = 2 / w;
  m.m[1][1] = 2 / h;
  m.m[2][2] = -1;
  m.m[3][0] = -1;
  m.m[3][1] = -1;
  return m;
}

void PushVertex(std::vector<float>& v, Vec3 p, float u, float vv, float lu, float lv) {
  v.insert(v.end(), {p.x, p.y, p.z, u, vv, lu, lv});
}

/// Two triangles a-b-c, a-c-d with their texture and local coordinates.
void PushQuad(std::vector<float>& v, const Vec3 p[4], const Vec2 uv[4], const Vec2 l[4]) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order)
    PushVertex(v, p[i], uv[i].x, uv[i].y, l[i].x, l[i].y);
}

// The quads of laid-out glyphs, each corner placed by `at(x, y)` from the layout's coordinates.
template <typename At>
std::vector<float> GlyphVertices(const std::vector<GlyphQuad>& qs, const At& at) {
  std::vector<float> verts;
  verts.reserve(qs.size() * 42);
  for (const GlyphQuad& q : qs) {
    Vec3 p[4] = {at(q.x0, q.y0), at(q.x1, q.y0), at(q.x1, q.y1), at(q.x0, q.y1)};
    Vec2 uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
    Vec2 l[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    PushQuad(verts, p, uv, l);
  }
  return verts;
}

std::string MeshKey(const MeshDraw& d) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d:%.3f:%.3f:%.3f:%.3f", static_cast<int>(d.shape), d.size.x,
                d.size.y, d.size.z, d.shape == MeshShape::kRoundedBox ? d.cornerRadius : 0.0f);
  return buf;
}

void NormalMatrix(const Mat4& m, float out[9]) {
  Mat4 inv = m.Inverse();
  // Inverse transpose of the upper 3x3, column-major.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      out[c * 3 + r] = inv.m[r][c];
}

}  // namespace

GlDevice::GlDevice(const std::string& font, const std::string& boldFont) {
  font_ = std::make_unique<GlyphAtlas>(font);
  bold_ = std::make_unique<GlyphAtlas>(boldFont);
  if (!bold_->ok()) bold_.reset();
}

GlDevice::~GlDevice() {
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_)
    glDeleteTextures(1, &t.id);
  for (Target* t : {&scene_, &fx_[0], &fx_[1]}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->color) glDeleteTextures(1, &t->color);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
  }
  if (msaa_.fbo) glDeleteFramebuffers(1, &msaa_.fbo);
  if (msaa_.color) glDeleteRenderbuffers(1, &msaa_.color);
  if (msaa_.depth) glDeleteRenderbuffers(1, &msaa_.depth);
  unsigned texs[] = {fontTex_, boldTex_, white_, dot_};
  for (unsigned t : texs)
    if (t) glDeleteTextures(1, &t);
  for (unsigned p : {meshProg_, outlineProg_, quadProg_, wipeProg_})
    if (p) glDeleteProgram(p);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
}

bool GlDevice::Init(std::string& error) {
  const Building mesh = StartLink(kMeshVs, kMeshFs);
  const Building outline = StartLink(kOutlineVs, kOutlineFs);
  const Building quad = StartLink(kQuadVs, kQuadFs);
  const Building wipe = StartLink(kQuadVs, kWipeFs);
  meshProg_ = FinishLink(mesh, error);
  outlineProg_ = FinishLink(outline, error);
  quadProg_ = FinishLink(quad, error);
  wipeProg_ = FinishLink(wipe, error);
  if (!meshProg_ || !outlineProg_ || !quadProg_ || !wipeProg_) return false;

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  const int stride = 7 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false);
  // A soft round dot for particles that name no picture.
  std::vector<uint8_t> dot(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (x + 0.5f) / 32 - 1, dy = (y + 0.5f) / 32 - 1;
      float a = Clamp01((1 - std::sqrt(dx * dx + dy * dy)) * 3);
      uint8_t* p = &dot[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  dot_ = MakeTexture(64, 64, dot.data(), true);
  if (font_->ok()) fontTex_ = MakeCoverageTexture(*font_);
  if (bold_) boldTex_ = MakeCoverageTexture(*bold_);
  return true;
}

void GlDevice::SetDrawableSize(int width, int height) {
  drawW_ = std::max(1, width);
  drawH_ = std::max(1, height);
  viewport_ = Letterbox(drawW_, drawH_, drawW_, drawH_).viewport();
}

float GlDevice::MeasureText(const std::string& text, float fontSize, bool bold) {
  const GlyphAtlas* a = bold && bold_ ? bold_.get() : font_.get();
  if (!a->ok()) return RenderDevice::MeasureText(text, fontSize, bold);
  return a->Measure(text, fontSize);
}

const GlDevice::GpuMesh& GlDevice::MeshFor(const MeshDraw& d) {
  std::string key = MeshKey(d);
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  PrimitiveMesh pm = PrimitiveMesh::Build(d.shape, d.size, d.cornerRadius);
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<long>(pm.vertices.size() * sizeof(MeshVertex)),
               pm.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<long>(pm.indices.size() * sizeof(uint32_t)),
               pm.indices.data(), GL_STATIC_DRAW);
  const int stride = sizeof(MeshVertex);
  for (int a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<size_t>(a) * sizeof(Vec3)));
  }
  glBindVertexArray(0);
  g.count = static_cast<int>(pm.indices.size());
  return meshes_[key] = g;
}

unsigned GlDevice::TextureFor(const std::string& picture, const Pictures& pictures,
                              const Bitmap** bitmap) {
  if (bitmap) *bitmap = nullptr;
  if (picture.empty()) return white_;
  std::shared_ptr<const Bitmap> b = pictures(picture);
  if (!b) return white_;
  if (bitmap) *bitmap = b.get();
  auto it = textures_.find(b.get());
  if (it != textures_.end()) {
    if (!it->second.source.expired()) return it->second.id;
    // The bitmap that lived at this address is gone: a new one reuses it.
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }
  unsigned id = MakeTexture(b->width, b->height, b->rgba.data(), true);
  textures_[b.get()] = {b, id};
  return id;
}

void GlDevice::EnsureTarget(Target& t, int w, int h, bool depth) {
  if (t.fbo && t.w == w && t.h == h) return;
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
  t.w = w;
  t.h = h;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
  }
}

bool GlDevice::EnsureMultisample(int w, int h) {
  if (msaa_.failed) return false;
  if (msaa_.fbo && msaa_.w == w && msaa_.h == h) return true;
  if (msaa_.fbo) glDeleteFramebuffers(1, &msaa_.fbo);
  if (msaa_.color) glDeleteRenderbuffers(1, &msaa_.color);
  if (msaa_.depth) glDeleteRenderbuffers(1, &msaa_.depth);
  msaa_ = Multisample{};
  int maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  msaa_.samples = std::min(4, maxSamples);
  if (msaa_.samples < 2) {
    msaa_.failed = true;
    return false;
  }
  msaa_.w = w;
  msaa_.h = h;
  glGenFramebuffers(1, &msaa_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, msaa_.fbo);
  glGenRenderbuffers(1, &msaa_.color);
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_.samples, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_.color);
  glGenRenderbuffers(1, &msaa_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_.samples, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            msaa_.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Not every driver multisamples this combination: draw without it from now on.
    glDeleteFramebuffers(1, &msaa_.fbo);
    glDeleteRenderbuffers(1, &msaa_.color);
    glDeleteRenderbuffers(1, &msaa_.depth);
    msaa_ = Multisample{};
    msaa_.failed = true;
    return false;
  }
  return true;
}

void GlDevice::Draw(const DrawList& list, const Pictures& pictures) {
  // The logical screen follows the drawable's shape, so this is the whole drawable; a list laid
  // out for another shape (the frame of a resize) is drawn uniformly scaled, never stretched.
  viewport_ =
      Letterbox(drawW_, drawH_, drawW_, drawH_, {list.logicalWidth, list.logicalHeight}).viewport();
  const int vw = static_cast<int>(viewport_.width), vh = static_cast<int>(viewport_.height);
  if (vw <= 0 || vh <= 0) return;
  viewProj_ = list.camera.projection * list.camera.view;
  // The camera's right and up in the world, for sprites that face it.
  const Mat4& v = list.camera.view;
  camRight_ = Vec3{v.m[0][0], v.m[1][0], v.m[2][0]}.Normalized();
  camUp_ = Vec3{v.m[0][1], v.m[1][1], v.m[2][1]}.Normalized();

  // 1. The 3D scene, into a texture so that image effects can read it; multisampled where the
  // driver can, so flat-shaded edges do not stair-step.
  const bool msaa = EnsureMultisample(vw, vh);
  EnsureTarget(scene_, vw, vh, !msaa);
  glBindFramebuffer(GL_FRAMEBUFFER, msaa ? msaa_.fbo : scene_.fbo);
  glViewport(0, 0, vw, vh);
  glDisable(GL_SCISSOR_TEST);
  const Color& cc = list.camera.clearColor;
  glClearColor(cc.r, cc.g, cc.b, 1);
  glClearStencil(0);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  DrawMeshes(list);
  DrawWorldQuads(list, pictures);
  if (msaa) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
    glBlitFramebuffer(0, 0, vw, vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  // 2. The scene onto the screen, through the image effects, letterboxed.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawW_, drawH_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glClearColor(0.05f, 0.05f, 0.08f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), vw, vh);
  DrawEffects(list, pictures);

  // 3. The interface on top.
  DrawUi(list, pictures);
  glDisable(GL_SCISSOR_TEST);
}

void GlDevice::DrawMeshes(const DrawList& list) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(meshProg_);
  glUniformMatrix4fv(Loc(meshProg_, "uViewProj"), 1, GL_FALSE, &viewProj_.m[0][0]);
  const Vec3& eye = list.camera.position;
  glUniform3f(Loc(meshProg_, "uEye"), eye.x, eye.y, eye.z);
  const int uModel = Loc(meshProg_, "uModel"), uNormal = Loc(meshProg_, "uNormalMat"),
            uColor = Loc(meshProg_, "uColor"), uFlat = Loc(meshProg_, "uFlat"),
            uUnlit = Loc(meshProg_, "uUnlit");
  auto draw = [&](const MeshDraw& d) {
    const GpuMesh& g = MeshFor(d);
    if (g.count == 0) return;
    float nm[9];
    NormalMatrix(d.model, nm);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, &d.model.m[0][0]);
    glUniformMatrix3fv(uNormal, 1, GL_FALSE, nm);
    glUniform4f(uColor, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform1i(uFlat, d.flatShading ? 1 : 0);
    glUniform1i(uUnlit, d.unlit ? 1 : 0);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  };

  // Opaque shapes first; outlined ones mark the stencil so that their outline stays outside them.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  bool anyOutline = false;
  std::vector<const MeshDraw*> clear;
  for (const MeshDraw& d : list.meshes) {
    if (d.color.a < 0.999f) {
      clear.push_back(&d);
      continue;
    }
    glStencilFunc(GL_ALWAYS, d.outline ? 1 : 0, 0xFF);
    anyOutline |= d.outline;
    draw(d);
  }

  // Outlines: each outlined shape pushed out by the outline width, drawn only where the stencil
  // has no outlined shape and where nothing nearer hides it.
  if (anyOutline) {
    glUseProgram(outlineProg_);
    glUniformMatrix4fv(Loc(outlineProg_, "uViewProj"), 1, GL_FALSE, &viewProj_.m[0][0]);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    const int oModel = Loc(outlineProg_, "uModel"), oColor = Loc(outlineProg_, "uColor"),
              oPush = Loc(outlineProg_, "uPush");
    for (const MeshDraw& d : list.meshes) {
      if (!d.outline) continue;
      const GpuMesh& g = MeshFor(d);
      glUniformMatrix4fv(oModel, 1, GL_FALSE, &d.model.m[0][0]);
      glUniform4f(oColor, d.outlineColor.r, d.outlineColor.g, d.outlineColor.b, d.outlineColor.a);
      glUniform2f(oPush, d.outlineWidth * 2 / list.logicalWidth,
                  d.outlineWidth * 2 / list.logicalHeight);
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }
    glDepthFunc(GL_LEQUAL);
    glUseProgram(meshProg_);
  }
  glDisable(GL_STENCIL_TEST);

  // See-through shapes, far to near, without writing depth.
  if (!clear.empty()) {
    std::sort(clear.begin(), clear.end(), [&](const MeshDraw* a, const MeshDraw* b) {
      Vec3 pa{a->model.m[3][0], a->model.m[3][1], a->model.m[3][2]};
      Vec3 pb{b->model.m[3][0], b->model.m[3][1], b->model.m[3][2]};
      return SqrDistance(pa, eye) > SqrDistance(pb, eye);
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshDraw* d : clear)
      draw(*d);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

void GlDevice::SetFill(DrawFill fill, float amount, int origin, bool clockwise) {
  glUniform1i(Loc(quadProg_, "uFill"), static_cast<int>(fill));
  glUniform1f(Loc(quadProg_, "uAmount"), Clamp01(amount));
  glUniform1i(Loc(quadProg_, "uOrigin"), origin);
  glUniform1i(Loc(quadProg_, "uClockwise"), clockwise ? 1 : 0);
}

void GlDevice::Quads(const std::vector<float>& verts) {
  if (verts.empty()) return;
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<long>(verts.size() * sizeof(float)), verts.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(verts.size() / 7));
}

void GlDevice::DrawWorldQuads(const DrawList& list, const Pictures& pictures) {
  if (list.sprites.empty() && list.worldTexts.empty() && list.particles.empty()) return;
  glUseProgram(quadProg_);
  glUniformMatrix4fv(Loc(quadProg_, "uMVP"), 1, GL_FALSE, &viewProj_.m[0][0]);
  glUniform1i(Loc(quadProg_, "uMode"), 0);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(Loc(quadProg_, "uTex"), 0);
  SetFill(DrawFill::kNone, 1, 0, true);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Vec3 eye = list.camera.position;
  const int uColor = Loc(quadProg_, "uColor");

  // Sprites and world texts, far to near; a text after the sprite it sits on (the same place,
  // added later).
  struct Item {
    const SpriteDraw* sprite;
    const WorldTextDraw* text;
    int sortingOrder;
    float distance;
  };
  std::vector<Item> order;
  order.reserve(list.sprites.size() + list.worldTexts.size());
  for (const SpriteDraw& s : list.sprites)
    order.push_back({&s, nullptr, s.sortingOrder, SqrDistance(s.position, eye)});
  for (const WorldTextDraw& t : list.worldTexts)
    order.push_back({nullptr, &t, t.sortingOrder, SqrDistance(t.position, eye)});
  std::stable_sort(order.begin(), order.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.distance > b.distance;
  });
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Vec2 uvFlip[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Item& item : order) {
    if (item.text) {
      DrawWorldText(*item.text);
      continue;
    }
    const SpriteDraw* s = item.sprite;
    Vec3 r = s->billboard ? camRight_ : s->rotation * Vec3{1, 0, 0};
    Vec3 u = s->billboard ? camUp_ : s->rotation * Vec3{0, 1, 0};
    Vec3 hx = r * (s->size.x * 0.5f), hy = u * (s->size.y * 0.5f);
    Vec3 p[4] = {s->position - hx - hy, s->position + hx - hy, s->position + hx + hy,
                 s->position - hx + hy};
    std::vector<float> verts;
    PushQuad(verts, p, s->flipX ? uvFlip : uv, local);
    glBindTexture(GL_TEXTURE_2D, TextureFor(s->picture, pictures));
    glUniform4f(uColor, s->color.r, s->color.g, s->color.b, s->color.a);
    Quads(verts);
  }
  // World particles, all in one go per picture (most share the soft dot).
  std::map<std::string, std::vector<const ParticleDraw*>> byPicture;
  for (const ParticleDraw& pd : list.particles)
    byPicture[pd.picture].push_back(&pd);
  glUniform4f(uColor, 1, 1, 1, 1);
  for (auto& [pic, parts] : byPicture) {
    for (const ParticleDraw* pd : parts) {
      float c = std::cos(pd->rotation * kDeg2Rad), sn = std::sin(pd->rotation * kDeg2Rad);
      Vec3 r = (camRight_ * c + camUp_ * sn) * (pd->size * 0.5f);
      Vec3 u = (camUp_ * c - camRight_ * sn) * (pd->size * 0.5f);
      Vec3 p[4] = {pd->position - r - u, pd->position + r - u, pd->position + r + u,
                   pd->position - r + u};
      std::vector<float> verts;
      PushQuad(verts, p, uv, local);
      glBindTexture(GL_TEXTURE_2D, pic.empty() ? dot_ : TextureFor(pic, pictures));
      glUniform4f(uColor, pd->color.r, pd->color.g, pd->color.b, pd->color.a);
      Quads(verts);
    }
  }
  glDepthMask(GL_TRUE);
}

void GlDevice::DrawEffects(const DrawList& list, const Pictures& pictures) {
  const Vec3 p[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<float> full;
  PushQuad(full, p, uv, uv);
  const Mat4 id;
  glDisable(GL_BLEND);
  unsigned source = scene_.color;
  const int vw = static_cast<int>(viewport_.width), vh = static_cast<int>(viewport_.height);
  for (size_t i = 0; i < list.effects.size(); ++i) {
    const ScreenEffectDraw& e = list.effects[i];
    if (e.shader != "circle_wipe") continue;
    bool last = i + 1 == list.effects.size();
    Target& into = fx_[i % 2];
    if (!last) {
      EnsureTarget(into, vw, vh, false);
      glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
      glViewport(0, 0, vw, vh);
    }
    glUseProgram(wipeProg_);
    glUniformMatrix4fv(Loc(wipeProg_, "uMVP"), 1, GL_FALSE, &id.m[0][0]);
    auto f = [&](const char* n, float def) {
      auto it = e.floats.find(n);
      return it == e.floats.end() ? def : it->second;
    };
    glUniform1f(Loc(wipeProg_, "uRadius"), f("_Radius", 1.2f));
    glUniform1f(Loc(wipeProg_, "uHorizontal"), f("_Horizontal", 16));
    glUniform1f(Loc(wipeProg_, "uVertical"), f("_Vertical", 9));
    glUniform1f(Loc(wipeProg_, "uRadiusSpeed"), f("_RadiusSpeed", 16));
    auto ci = e.colors.find("_FadeColour");
    Color fc = ci == e.colors.end() ? Color::Black() : ci->second;
    glUniform4f(Loc(wipeProg_, "uFadeColour"), fc.r, fc.g, fc.b, fc.a);
    auto ti = e.textures.find("_FadeTex");
    bool hasTex = ti != e.textures.end() && !ti->second.empty() && pictures(ti->second);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, hasTex ? TextureFor(ti->second, pictures) : white_);
    glUniform1i(Loc(wipeProg_, "uFadeTex"), 1);
    glUniform1i(Loc(wipeProg_, "uHasFadeTex"), hasTex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(Loc(wipeProg_, "uTex"), 0);
    Quads(full);
    if (last) return;
    // The next pass reads this one.
    source = into.color;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), vw, vh);
  }
  // No effect (or none the device knows): a plain copy.
  glUseProgram(quadProg_);
  glUniformMatrix4fv(Loc(quadProg_, "uMVP"), 1, GL_FALSE, &id.m[0][0]);
  glUniform1i(Loc(quadProg_, "uMode"), 0);
  glUniform4f(Loc(quadProg_, "uColor"), 1, 1, 1, 1);
  SetFill(DrawFill::kNone, 1, 0, true);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(Loc(quadProg_, "uTex"), 0);
  Quads(full);
}

void GlDevice::DrawUi(const DrawList& list, const Pictures& pictures) {
  glUseProgram(quadProg_);
  Mat4 ortho = Ortho2D(list.logicalWidth, list.logicalHeight);
  glUniformMatrix4fv(Loc(quadProg_, "uMVP"), 1, GL_FALSE, &ortho.m[0][0]);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(Loc(quadProg_, "uTex"), 0);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float sx = viewport_.width / list.logicalWidth, sy = viewport_.height / list.logicalHeight;
  for (const UiDraw& u : list.ui) {
    if (u.color.a <= 0.002f) continue;
    if (u.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<int>(viewport_.x + std::floor(u.clip.x * sx)),
                static_cast<int>(viewport_.y + std::floor(u.clip.y * sy)),
                static_cast<int>(std::ceil(u.clip.width * sx)),
                static_cast<int>(std::ceil(u.clip.height * sy)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (u.kind == UiDraw::Kind::kText)
      DrawText(u);
    else
      DrawImage(u, pictures);
  }
}

void GlDevice::DrawImage(const UiDraw& u, const Pictures& pictures) {
  const Bitmap* bmp = nullptr;
  unsigned tex = u.kind == UiDraw::Kind::kParticle && u.picture.empty()
                     ? dot_
                     : TextureFor(u.picture, pictures, &bmp);
  ScreenRect r = u.rect;
  if (u.preserveAspect && bmp && bmp->height > 0 && r.height > 0) {
    float pa = static_cast<float>(bmp->width) / bmp->height, ra = r.width / r.height;
    if (pa > ra) {
      float h = r.width / pa;
      r.y += (r.height - h) / 2;
      r.height = h;
    } else {
      float w = r.height * pa;
      r.x += (r.width - w) / 2;
      r.width = w;
    }
  }
  // Column and row edges: three of each when nine-sliced, one span otherwise.
  std::vector<float> xs{r.x, r.x + r.width}, ys{r.y, r.y + r.height};
  std::vector<float> us{0, 1}, vs{1, 0};
  std::vector<float> lxs{0, 1}, lys{0, 1};
  // Pictures with borders (panels, buttons, bars) are always nine-sliced, so their rounded corners
  // keep their size on any rectangle.
  if (bmp && !u.preserveAspect &&
      (bmp->border[0] + bmp->border[1] + bmp->border[2] + bmp->border[3]) > 0) {
    float l = bmp->border[0], b = bmp->border[1], rt = bmp->border[2], t = bmp->border[3];
    // Borders shrink together when the rect is smaller than they are.
    float kx = l + rt > r.width ? r.width / (l + rt) : 1;
    float ky = b + t > r.height ? r.height / (b + t) : 1;
    float k = std::min(kx, ky);
    xs = {r.x, r.x + l * k, r.x + r.width - rt * k, r.x + r.width};
    ys = {r.y, r.y + b * k, r.y + r.height - t * k, r.y + r.height};
    us = {0, l / bmp->width, 1 - rt / bmp->width, 1};
    vs = {1, 1 - b / bmp->height, t / bmp->height, 0};
    lxs.clear();
    lys.clear();
    for (float x : xs)
      lxs.push_back(r.width > 0 ? (x - r.x) / r.width : 0);
    for (float y : ys)
      lys.push_back(r.height > 0 ? (y - r.y) / r.height : 0);
  }
  const float cx = u.rect.x + u.rect.width / 2, cy = u.rect.y + u.rect.height / 2;
  const float c = std::cos(u.rotation * kDeg2Rad), s = std::sin(u.rotation * kDeg2Rad);
  auto at = [&](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return Vec3{cx + dx * c - dy * s, cy + dx * s + dy * c, 0};
  };
  std::vector<float> verts;
  for (size_t j = 0; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      Vec3 p[4] = {at(xs[i], ys[j]), at(xs[i + 1], ys[j]), at(xs[i + 1], ys[j + 1]),
                   at(xs[i], ys[j + 1])};
      Vec2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      Vec2 l[4] = {
          {lxs[i], lys[j]}, {lxs[i + 1], lys[j]}, {lxs[i + 1], lys[j + 1]}, {lxs[i], lys[j + 1]}};
      PushQuad(verts, p, uv, l);
    }
  glBindTexture(GL_TEXTURE_2D, tex);
  glUniform1i(Loc(quadProg_, "uMode"), 0);
  glUniform4f(Loc(quadProg_, "uColor"), u.color.r, u.color.g, u.color.b, u.color.a);
  SetFill(u.fill, u.fillAmount, u.fillOrigin, u.fillClockwise);
  Quads(verts);
}

void GlDevice::DrawText(const UiDraw& u) {
  const GlyphAtlas* atlas = u.bold && bold_ ? bold_.get() : font_.get();
  unsigned tex = u.bold && bold_ ? boldTex_ : fontTex_;
  if (!atlas->ok()) {
    if (!warnedFont_)
      std::fprintf(stderr, "placecards: no font could be loaded; texts are blank\n");
    warnedFont_ = true;
    return;
  }
  std::vector<GlyphQuad> qs = atlas->Layout(u.text, u.fontSize, u.rect, u.alignX, u.alignY, true);
  const float cx = u.rect.x + u.rect.width / 2, cy = u.rect.y + u.rect.height / 2;
  const float c = std::cos(u.rotation * kDeg2Rad), s = std::sin(u.rotation * kDeg2Rad);
  auto at = [&](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return Vec3{cx + dx * c - dy * s, cy + dx * s + dy * c, 0};
  };
  const std::vector<float> verts = GlyphVertices(qs, at);
  glBindTexture(GL_TEXTURE_2D, tex);
  glUniform1i(Loc(quadProg_, "uMode"), 1);
  glUniform4f(Loc(quadProg_, "uColor"), u.color.r, u.color.g, u.color.b, u.color.a);
  SetFill(DrawFill::kNone, 1, 0, true);
  Quads(verts);
}

void GlDevice::DrawWorldText(const WorldTextDraw& t) {
  const GlyphAtlas* atlas = t.bold && bold_ ? bold_.get() : font_.get();
  if (!atlas->ok() || t.fontSize <= 0) return;
  // Laid out as the interface lays out a label, in hundredths of a world unit about the
  // rectangle's centre, then carried into the world on the text's own axes.
  constexpr float kUnits = 100;
  const ScreenRect rect{-t.size.x * kUnits / 2, -t.size.y * kUnits / 2, t.size.x * kUnits,
                        t.size.y * kUnits};
  std::vector<GlyphQuad> qs =
      atlas->Layout(t.text, t.fontSize * kUnits, rect, t.alignX, t.alignY, true);
  const Vec3 right = (t.billboard ? camRight_ : t.rotation * Vec3{1, 0, 0}) * (1 / kUnits);
  const Vec3 up = (t.billboard ? camUp_ : t.rotation * Vec3{0, 1, 0}) * (1 / kUnits);
  auto at = [&](float x, float y) { return t.position + right * x + up * y; };
  const std::vector<float> verts = GlyphVertices(qs, at);
  glBindTexture(GL_TEXTURE_2D, t.bold && bold_ ? boldTex_ : fontTex_);
  glUniform1i(Loc(quadProg_, "uMode"), 1);
  glUniform4f(Loc(quadProg_, "uColor"), t.color.r, t.color.g, t.color.b, t.color.a);
  Quads(verts);
  glUniform1i(Loc(quadProg_, "uMode"), 0);
}

bool GlDevice::ReadPixels(Bitmap& out) {
  out.width = drawW_;
  out.height = drawH_;
  out.rgba.assign(static_cast<size_t>(drawW_) * drawH_ * 4, 0);
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL rows run bottom-up; pictures are top-down.
  const size_t row = static_cast<size_t>(drawW_) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < drawH_ / 2; ++y) {
    uint8_t* a = &out.rgba[y * row];
    uint8_t* b = &out.rgba[(drawH_ - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (size_t i = 3; i < out.rgba.size(); i += 4)
    out.rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine

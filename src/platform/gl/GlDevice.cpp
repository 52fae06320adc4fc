#include "platform/gl/GlDevice.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/Letterbox.hpp"
#include "platform/PrimitiveMesh.hpp"

namespace engine {

namespace {

// ---- shaders (GLSL ES 3.00, shared with the browser build) ----

// A shader's source is its pieces in order; the first starts with the version line.
using ShaderSource = std::initializer_list<const char*>;

// Meshes come batched: every vertex already in the world, with its shape's colour and flags, so
// that one draw covers every shape of a kind. The inputs of both mesh programs' vertex stages:
const char* kMeshInputs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aFlags;  // 1: flat shading, 2: unlit
uniform mat4 uViewProj;
)";

const char* kFragmentHead = R"(#version 300 es
precision highp float;
)";

// One warm light from the upper left front and a sky/ground ambient: the game's soft toy look.
// `n` is of unit length, turned to the side the eye sees.
const char* kLight = R"(
vec3 Lit(vec3 color, vec3 n) {
  const vec3 L = vec3(-0.366813, 0.815139, -0.448327);  // (-0.45, 1, -0.55), normalised
  float diff = max(dot(n, L), 0.0);
  vec3 sky = vec3(1.0, 0.98, 0.95);
  vec3 ground = vec3(0.62, 0.60, 0.70);
  vec3 amb = mix(ground, sky, n.y * 0.5 + 0.5);
  return color * (amb * 0.58 + vec3(1.0, 0.96, 0.88) * diff * 0.52);
}
)";

const char* kMeshVsMain = R"(
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vFace;  // the face normal, and the flags
flat out vec4 vColor;
void main() {
  vWorld = aPos;
  vNormal = aNormal;
  vFace = vec4(aNormal, floor(aFlags + 0.5));
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A flat-shaded triangle's face normal comes with its last vertex, already of unit length.
const char* kMeshFsMain = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vFace;
flat in vec4 vColor;
uniform vec3 uEye;
out vec4 frag;
void main() {
  vec4 uColor = vColor;
  if (vFace.w >= 2.0) { frag = uColor; return; }
  vec3 n = vFace.w == 1.0 ? vFace.xyz : normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorld);
  float facing = dot(n, toEye);
  if (facing < 0.0) { n = -n; facing = -facing; }
  float away = 1.0 - facing;
  float rim = away * away * away * 0.12;
  frag = vec4(Lit(uColor.rgb, n) + rim, uColor.a);
}
)";

// Flat-shaded and unlit shapes, nearly every shape of a level: a triangle's face normal is the
// same all over it, so everything but the rim is worked out once, at the triangle's last corner
// (the one a flat output is taken from), and turned to the side the eye sees (a plane is seen
// from both).
const char* kFlatVsMain = R"(
uniform vec3 uEye;
out vec3 vToEye;
flat out vec3 vFace;
flat out vec4 vLit;
flat out float vRim;
void main() {
  vToEye = uEye - aPos;
  vec3 n = dot(aNormal, vToEye) < 0.0 ? -aNormal : aNormal;
  vec3 c = Lit(aColor.rgb, n);
  bool unlit = int(aFlags + 0.5) / 2 == 1;
  vFace = n;
  vLit = vec4(unlit ? aColor.rgb : c, aColor.a);
  vRim = unlit ? 0.0 : 0.12;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFlatFsMain = R"(
in vec3 vToEye;
flat in vec3 vFace;
flat in vec4 vLit;
flat in float vRim;
out vec4 frag;
void main() {
  float away = 1.0 - abs(dot(vFace, normalize(vToEye)));
  frag = vec4(vLit.rgb + away * away * away * vRim, vLit.a);
}
)";

const char* kOutlineVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aOut;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aWidth;  // logical pixels
uniform mat4 uViewProj;
uniform vec2 uPixel;  // one logical pixel in clip units per axis
flat out vec4 vColor;
void main() {
  vec4 c = uViewProj * vec4(aPos, 1.0);
  vec4 c2 = uViewProj * vec4(aPos + normalize(aOut + vec3(1e-6)) * 0.01, 1.0);
  vec2 d = c2.xy / c2.w - c.xy / c.w;
  if (length(d) > 1e-7) c.xy += normalize(d) * aWidth * uPixel * c.w;
  vColor = aColor;
  gl_Position = c;
}
)";

const char* kOutlineFs = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; }
)";

// Images, sprites, text and particles, batched: each vertex carries its element's tint, what it
// samples and how its fill cuts it.
const char* kQuadVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aFill;  // packed mode, fill, origin and direction; fill amount
uniform mat4 uMVP;
out vec2 vUV;
out vec2 vLocal;
flat out vec4 vColor;
flat out int vMode;
flat out int vFill;
flat out int vOrigin;
flat out int vClockwise;
flat out float vAmount;
void main() {
  int code = int(aFill.x + 0.5);
  vMode = code % 4;
  vFill = (code / 4) % 4;
  vOrigin = (code / 16) % 4;
  vClockwise = code / 64;
  vAmount = aFill.y;
  vColor = aColor;
  vUV = aUV;
  vLocal = aLocal;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// vLocal runs 0..1 over the whole element, so the fill methods cut nine-sliced images correctly
// too. Modes: 0 a colour picture, 1 and 2 coverage in red (regular and bold text), 3 plain colour.
const char* kQuadFs = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec2 vLocal;
flat in vec4 vColor;
flat in int vMode;
flat in int vFill;
flat in int vOrigin;
flat in int vClockwise;
flat in float vAmount;
uniform sampler2D uTex;
uniform sampler2D uFont;
uniform sampler2D uBold;
out vec4 frag;
void main() {
  if (vFill == 1) {
    if (vOrigin == 0 ? vLocal.x > vAmount : vLocal.x < 1.0 - vAmount) discard;
  } else if (vFill == 2) {
    if (vOrigin == 0 ? vLocal.y > vAmount : vLocal.y < 1.0 - vAmount) discard;
  } else if (vFill == 3) {
    if (vAmount <= 0.0) discard;
    vec2 d = vLocal - 0.5;
    float a = atan(d.y, d.x);
    float start = vOrigin == 0 ? -1.5707963 : vOrigin == 1 ? 0.0 : vOrigin == 2 ? 1.5707963
                                                                               : 3.1415926;
    float t = vClockwise == 1 ? start - a : a - start;
    t = mod(t, 6.2831853);
    if (t > vAmount * 6.2831853) discard;
  }
  if (vMode == 0) {
    frag = texture(uTex, vUV) * vColor;
  } else if (vMode == 3) {
    frag = vColor;
  } else {
    float cover = vMode == 1 ? texture(uFont, vUV).r : texture(uBold, vUV).r;
    frag = vec4(vColor.rgb, vColor.a * cover);
  }
  if (frag.a <= 0.002) discard;
}
)";

// The two programs nearly every quad goes through, each doing only what its quads need: a
// software renderer runs every branch of a shader that could take one for each pixel, and the
// interface covers nearly half the screen. Pictures (no fill):
const char* kPictureFs = R"(#version 300 es
precision highp float;
in vec2 vUV;
flat in vec4 vColor;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = texture(uTex, vUV) * vColor; }
)";

// Texts (modes 1 and 2) and plain colours (mode 3), without a fill.
const char* kTextFs = R"(#version 300 es
precision highp float;
in vec2 vUV;
flat in vec4 vColor;
flat in int vMode;
uniform sampler2D uFont;
uniform sampler2D uBold;
out vec4 frag;
void main() {
  if (vMode == 3) { frag = vColor; return; }
  float cover = vMode == 1 ? texture(uFont, vUV).r : texture(uBold, vUV).r;
  frag = vec4(vColor.rgb, vColor.a * cover);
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

// The scene onto the screen, its edges smoothed: where the brightness changes sharply across a
// pixel, it is blended with its neighbours along the edge, so flat-shaded edges do not
// stair-step. A few texture reads per pixel, and one where nothing changes; four samples per
// pixel cost a software renderer about as much again as the whole scene.
const char* kSmoothFs = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform sampler2D uTex;
uniform vec2 uTexel;   // one pixel of the scene image, in texture units
uniform ivec2 uOrigin; // where the scene image's first pixel is on the screen
uniform ivec2 uLast;   // the scene image's last pixel
out vec4 frag;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// A pixel of the scene image and its diagonal neighbours, read as they are (no filtering).
vec3 At(ivec2 p) { return texelFetch(uTex, clamp(p, ivec2(0), uLast), 0).rgb; }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
  vec3 m = At(p);
  float lm = Luma(m);
  float nw = Luma(At(p + ivec2(-1, -1)));
  float ne = Luma(At(p + ivec2(1, -1)));
  float sw = Luma(At(p + ivec2(-1, 1)));
  float se = Luma(At(p + ivec2(1, 1)));
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.04, hi * 0.125)) { frag = vec4(m, 1.0); return; }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (textureLod(uTex, vUV + dir * (1.0 / 3.0 - 0.5), 0.0).rgb +
                  textureLod(uTex, vUV + dir * (2.0 / 3.0 - 0.5), 0.0).rgb);
  vec3 b = a * 0.5 + 0.25 * (textureLod(uTex, vUV - dir * 0.5, 0.0).rgb +
                             textureLod(uTex, vUV + dir * 0.5, 0.0).rgb);
  float lb = Luma(b);
  frag = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// A program being built: its shaders are compiled and linked without waiting, and only the link
// status is asked for, once every program has been sent. Each status asked for right after its
// compile is a wait for the GPU: in a browser, a round trip to its GPU process per shader.
using Building = GlDevice::ProgramBuild;

unsigned CompileShader(unsigned type, ShaderSource src) {
  unsigned s = glCreateShader(type);
  glShaderSource(s, static_cast<int>(src.size()), src.begin(), nullptr);
  glCompileShader(s);
  return s;
}

Building StartLink(ShaderSource vs, ShaderSource fs) {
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
  // Detached, the shaders go at once (a driver keeps an attached shader's compiled form).
  glDetachShader(b.program, b.vs);
  glDetachShader(b.program, b.fs);
  glDeleteShader(b.vs);
  glDeleteShader(b.fs);
  if (!ok) glDeleteProgram(b.program);
  return ok ? b.program : 0;
}

/// Fills a GL buffer whose size is known beforehand a piece at a time, through a scratch buffer
/// kept between fills (and so allocated once): the driver's copy is the only whole one.
template <class T>
class BatchFill {
 public:
  BatchFill(unsigned target, unsigned vao, unsigned buffer, size_t bytes, std::vector<T>& scratch)
      : target_(target), vao_(vao), buffer_(buffer), scratch_(scratch) {
    scratch_.clear();
    if (bytes == 0) return;
    Bind();
    glBufferData(target_, static_cast<long>(bytes), nullptr, GL_DYNAMIC_DRAW);
  }
  void Push(std::initializer_list<T> values) {
    scratch_.insert(scratch_.end(), values);
    if (scratch_.size() >= kPiece) Flush();
  }
  void Finish() {
    Flush();
    glBindVertexArray(0);
  }

 private:
  static constexpr size_t kPiece = 16384;  // values (64 KB) a piece
  void Bind() {
    // An element buffer belongs to the vertex array bound with it.
    glBindVertexArray(vao_);
    glBindBuffer(target_, buffer_);
  }
  void Flush() {
    if (scratch_.empty()) return;
    Bind();
    const long bytes = static_cast<long>(scratch_.size() * sizeof(T));
    glBufferSubData(target_, offset_, bytes, scratch_.data());
    offset_ += bytes;
    scratch_.clear();
  }
  unsigned target_, vao_, buffer_;
  std::vector<T>& scratch_;
  long offset_ = 0;
};

int Loc(unsigned prog, const char* name) {
  return glGetUniformLocation(prog, name);
}

template <int C>
void HalveLevel(const uint8_t* above, int w, int h, uint8_t* below) {
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  for (int y = 0; y < nh; ++y) {
    const uint8_t* r0 = above + static_cast<size_t>(std::min(2 * y, h - 1)) * w * C;
    const uint8_t* r1 = above + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * C;
    uint8_t* out = below + static_cast<size_t>(y) * nw * C;
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1) * C, x1 = std::min(2 * x + 1, w - 1) * C;
      for (int c = 0; c < C; ++c)
        out[x * C + c] =
            static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
    }
  }
}

/// Uploads `pixels` (`channels` bytes a texel) as level 0 and, when `mipmaps`, every smaller
/// level, each the 2x2 average of the one above. Made here rather than by the driver: a software
/// driver builds a shader program for its first mipmap chain of every format, which costs more
/// at start-up than all of the game's pictures.
void Upload(int w, int h, int channels, const uint8_t* pixels, bool mipmaps) {
  const unsigned internal = channels == 1 ? GL_R8 : GL_RGBA8;
  const unsigned format = channels == 1 ? GL_RED : GL_RGBA;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<int>(internal), w, h, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  if (!mipmaps) return;
  // Each level is made from the one above it, the first from the pixels themselves.
  std::vector<uint8_t> made, below;
  const uint8_t* above = pixels;
  for (int level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    below.resize(static_cast<size_t>(nw) * nh * channels);
    HalveMipLevel(above, w, h, channels, below.data());
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<int>(internal), nw, nh, 0, format,
                 GL_UNSIGNED_BYTE, below.data());
    made.swap(below);
    above = made.data();
    w = nw;
    h = nh;
  }
}

/// Where a picture is opaque, as two bands (see `OpaqueBands`), or none.
GlDevice::OpaqueBands FindOpaqueBands(const Bitmap& b) {
  GlDevice::OpaqueBands none;
  if (b.empty() || b.rgba.size() < static_cast<size_t>(b.width) * b.height * 4) return none;
  auto opaque = [&](int x, int y) {
    return b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3] == 255;
  };
  auto all = [&](int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return false;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (!opaque(x, y)) return false;
    return true;
  };
  // The borders (left, bottom, right, top), rows running top-down.
  const int l = static_cast<int>(std::ceil(b.border[0])),
            bt = static_cast<int>(std::ceil(b.border[1]));
  const int r = static_cast<int>(std::ceil(b.border[2])),
            t = static_cast<int>(std::ceil(b.border[3]));
  if (l + r >= b.width || t + bt >= b.height) return none;
  // How far in from each side the opaque part starts, along the middle row and column.
  const int midX = b.width / 2, midY = b.height / 2;
  int in[4] = {0, 0, 0, 0};  // left, bottom, right, top
  while (in[0] < l && !opaque(in[0], midY))
    ++in[0];
  while (in[2] < r && !opaque(b.width - 1 - in[2], midY))
    ++in[2];
  while (in[3] < t && !opaque(midX, in[3]))
    ++in[3];
  while (in[1] < bt && !opaque(midX, b.height - 1 - in[1]))
    ++in[1];
  GlDevice::OpaqueBands out;
  // Across: the full width less the side insets, between the top and bottom borders; down: the
  // full height less the top and bottom insets, between the side borders.
  if (!all(in[0], t, b.width - in[2], b.height - bt) ||
      !all(l, in[3], b.width - r, b.height - in[1]))
    return none;
  out.any = true;
  std::copy(in, in + 4, out.inset);
  return out;
}

unsigned MakeTexture(int w, int h, const uint8_t* rgba, bool smooth) {
  unsigned t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  Upload(w, h, 4, rgba, smooth);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

unsigned MakeCoverageTexture(const GlyphAtlas& a) {
  unsigned t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  Upload(a.width(), a.height(), 1, a.pixels().data(), true);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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

void NormalMatrix(const Mat4& m, float out[9]) {
  Mat4 inv = m.Inverse();
  // Inverse transpose of the upper 3x3, column-major.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      out[c * 3 + r] = inv.m[r][c];
}

/// The determinant of the upper 3x3: below zero, the transform mirrors.
float Det3(const Mat4& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
         m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
         m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

Vec3 TransformPoint(const Mat4& m, Vec3 p) {
  return {m.m[0][0] * p.x + m.m[1][0] * p.y + m.m[2][0] * p.z + m.m[3][0],
          m.m[0][1] * p.x + m.m[1][1] * p.y + m.m[2][1] * p.z + m.m[3][1],
          m.m[0][2] * p.x + m.m[1][2] * p.y + m.m[2][2] * p.z + m.m[3][2]};
}

Vec3 TransformDirection(const Mat4& m, Vec3 d) {
  return {m.m[0][0] * d.x + m.m[1][0] * d.y + m.m[2][0] * d.z,
          m.m[0][1] * d.x + m.m[1][1] * d.y + m.m[2][1] * d.z,
          m.m[0][2] * d.x + m.m[1][2] * d.y + m.m[2][2] * d.z};
}

/// Thousandths, as a shape's size is told apart in the mesh cache.
int32_t Milli(float v) {
  return static_cast<int32_t>(std::lround(static_cast<double>(v) * 1000.0));
}

// ---- what a frame's scene is made of, as one number ----

// Four bytes of a float word by word instead of bytewise: the hash runs over every mesh of every
// frame.
struct FastHasher {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  void Word(uint32_t w) { h = (h ^ w) * 0xFF51AFD7ED558CCDull + 0x632BE59BD9B4E019ull; }
  void Float(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    Word(w);
  }
  void Floats(const float* f, size_t n) {
    for (size_t i = 0; i < n; ++i)
      Float(f[i]);
  }
  void Text(const std::string& s) {
    Word(static_cast<uint32_t>(s.size()));
    for (unsigned char c : s)
      Word(c);
  }
};

void HashMesh(FastHasher& h, const MeshDraw& d) {
  h.Floats(&d.model.m[0][0], 16);
  h.Word(static_cast<uint32_t>(d.shape));
  h.Floats(&d.size.x, 3);
  h.Float(d.cornerRadius);
  h.Floats(&d.color.r, 4);
  h.Word((d.flatShading ? 1u : 0u) | (d.unlit ? 2u : 0u) | (d.outline ? 4u : 0u));
  if (d.outline) {
    h.Floats(&d.outlineColor.r, 4);
    h.Float(d.outlineWidth);
  }
}

}  // namespace

void HalveMipLevel(const uint8_t* above, int w, int h, int channels, uint8_t* below) {
  // Written out for each texel size, so the compiler unrolls the channels.
  if (channels == 1)
    HalveLevel<1>(above, w, h, below);
  else
    HalveLevel<4>(above, w, h, below);
}

size_t GlDevice::MeshKeyHash::operator()(const MeshKey& k) const {
  uint64_t h = static_cast<uint64_t>(k.shape);
  for (int32_t v : {k.x, k.y, k.z, k.r, k.flat, k.detail})
    h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull + 0x9E3779B9ull;
  return static_cast<size_t>(h);
}

GlDevice::GlDevice(const std::string& font, const std::string& boldFont) {
  font_ = std::make_unique<GlyphAtlas>(font);
  bold_ = std::make_unique<GlyphAtlas>(boldFont);
  if (!bold_->ok()) bold_.reset();
}

GlDevice::GlDevice(std::unique_ptr<GlyphAtlas> font, std::unique_ptr<GlyphAtlas> bold)
    : font_(std::move(font)), bold_(std::move(bold)) {
  if (!font_) font_ = std::make_unique<GlyphAtlas>(std::vector<uint8_t>{});
  if (bold_ && !bold_->ok()) bold_.reset();
}

GlDevice::~GlDevice() {
  for (auto& [k, t] : textures_)
    glDeleteTextures(1, &t.id);
  for (Target* t : {&scene_, &fx_[0], &fx_[1]}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->color) glDeleteTextures(1, &t->color);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
  }
  unsigned texs[] = {fontTex_, boldTex_, white_, dot_};
  for (unsigned t : texs)
    if (t) glDeleteTextures(1, &t);
  for (unsigned p : {meshProg_, outlineProg_, quadProg_, wipeProg_, smoothProg_, pictureProg_,
                     textProg_, flatProg_})
    if (p) glDeleteProgram(p);
  for (unsigned a : {quadVao_, meshVao_, outlineVao_})
    if (a) glDeleteVertexArrays(1, &a);
  for (unsigned b : {quadVbo_, meshVbo_, meshIbo_, outlineVbo_, outlineIbo_})
    if (b) glDeleteBuffers(1, &b);
}

void GlDevice::StartInit() {
  if (started_) return;
  started_ = true;
  building_[0] = StartLink({kMeshInputs, kMeshVsMain}, {kFragmentHead, kLight, kMeshFsMain});
  building_[1] = StartLink({kOutlineVs}, {kOutlineFs});
  building_[2] = StartLink({kQuadVs}, {kQuadFs});
  building_[3] = StartLink({kQuadVs}, {kWipeFs});
  building_[4] = StartLink({kQuadVs}, {kSmoothFs});
  building_[5] = StartLink({kQuadVs}, {kPictureFs});
  building_[6] = StartLink({kQuadVs}, {kTextFs});
  building_[7] = StartLink({kMeshInputs, kLight, kFlatVsMain}, {kFragmentHead, kFlatFsMain});
  // Sent now, so the GPU builds them while the caller does something else.
  glFlush();
}

bool GlDevice::ShadersBuilt() const {
  constexpr unsigned kCompletionStatus = 0x91B1;  // COMPLETION_STATUS_KHR
  for (const Building& b : building_) {
    int done = 0;
    glGetProgramiv(b.program, kCompletionStatus, &done);
    if (!done) return false;
  }
  return true;
}

bool GlDevice::Init(std::string& error) {
  bool ok = true;
  // Every program is collected, so that `error` has the logs of each that failed.
  for (int i = 0; i < kPrograms; ++i)
    ok = InitStep(i, error) && ok;
  if (!ok) return false;
  for (int i = kPrograms; i < kInitSteps; ++i)
    InitStep(i, error);
  return true;
}

bool GlDevice::InitStep(int step, std::string& error) {
  StartInit();
  unsigned* programs[kPrograms] = {&meshProg_,   &outlineProg_, &quadProg_, &wipeProg_,
                                   &smoothProg_, &pictureProg_, &textProg_, &flatProg_};
  if (step < kPrograms) {
    *programs[step] = FinishLink(building_[step], error);
    // Its uniforms are looked up now, in this step: a browser fetches a program's uniform table
    // from its GPU process (a wait) the first time one is asked for, which would otherwise fall
    // in the first frame that draws with it.
    if (*programs[step]) Loc(*programs[step], "uMVP");
    // Every program is built: the driver may let its compiler's tables go (about 5 MB in Mesa).
    if (step == kPrograms - 1 &&
        std::all_of(programs, programs + kPrograms, [](const unsigned* p) { return *p != 0; }))
      glReleaseShaderCompiler();
    return *programs[step] != 0;
  }
  // Once in their textures, the atlases' pixels are not needed again (1 MB each).
  if (step == kPrograms + 1) {
    if (font_->ok()) fontTex_ = MakeCoverageTexture(*font_);
    font_->ReleasePixels();
    return true;
  }
  if (step == kPrograms + 2) {
    if (bold_) {
      boldTex_ = MakeCoverageTexture(*bold_);
      bold_->ReleasePixels();
    }
    // The quad program reads pictures on unit 0 and the two fonts on units 1 and 2.
    glUseProgram(quadProg_);
    glUniform1i(Loc(quadProg_, "uTex"), 0);
    glUniform1i(Loc(quadProg_, "uFont"), 1);
    glUniform1i(Loc(quadProg_, "uBold"), 2);
    glUseProgram(pictureProg_);
    glUniform1i(Loc(pictureProg_, "uTex"), 0);
    glUseProgram(textProg_);
    glUniform1i(Loc(textProg_, "uFont"), 1);
    glUniform1i(Loc(textProg_, "uBold"), 2);
    glUseProgram(0);
    for (int k = 0; k < kQuadPrograms; ++k)
      quadMvpAt_[k] = Loc(QuadProgram(k), "uMVP");
    return true;
  }

  // Attribute layouts: (location, floats) in vertex order.
  auto layout = [](unsigned vao, unsigned vbo, unsigned ibo,
                   std::initializer_list<std::pair<int, int>> attributes) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (ibo) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    int stride = 0;
    for (const auto& a : attributes)
      stride += a.second;
    int offset = 0;
    for (const auto& [location, floats] : attributes) {
      glEnableVertexAttribArray(static_cast<unsigned>(location));
      glVertexAttribPointer(static_cast<unsigned>(location), floats, GL_FLOAT, GL_FALSE,
                            stride * static_cast<int>(sizeof(float)),
                            reinterpret_cast<void*>(static_cast<size_t>(offset) * sizeof(float)));
      offset += floats;
    }
    glBindVertexArray(0);
  };
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  layout(quadVao_, quadVbo_, 0, {{0, 3}, {1, 2}, {2, 2}, {3, 4}, {4, 2}});
  glGenVertexArrays(1, &meshVao_);
  glGenBuffers(1, &meshVbo_);
  glGenBuffers(1, &meshIbo_);
  layout(meshVao_, meshVbo_, meshIbo_, {{0, 3}, {1, 3}, {2, 4}, {3, 1}});
  glGenVertexArrays(1, &outlineVao_);
  glGenBuffers(1, &outlineVbo_);
  glGenBuffers(1, &outlineIbo_);
  layout(outlineVao_, outlineVbo_, outlineIbo_, {{0, 3}, {1, 3}, {2, 4}, {3, 1}});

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
  return true;
}

void GlDevice::SetDrawableSize(int width, int height) {
  drawW_ = std::max(1, width);
  drawH_ = std::max(1, height);
  viewport_ = Letterbox(drawW_, drawH_, drawW_, drawH_).viewport();
  RedrawNext();
}

float GlDevice::MeasureText(const std::string& text, float fontSize, bool bold) {
  const GlyphAtlas* a = bold && bold_ ? bold_.get() : font_.get();
  if (!a->ok()) return RenderDevice::MeasureText(text, fontSize, bold);
  return a->Measure(text, fontSize);
}

namespace {

/// How far along the view `d` is from the eye (the clip space w of its origin; 1 for an
/// orthographic camera).
float ViewDistance(const Mat4& viewProj, const MeshDraw& d) {
  return viewProj.m[0][3] * d.model.m[3][0] + viewProj.m[1][3] * d.model.m[3][1] +
         viewProj.m[2][3] * d.model.m[3][2] + viewProj.m[3][3];
}

bool IsRound(MeshShape s) {
  return s != MeshShape::kBox && s != MeshShape::kPlane;
}

}  // namespace

void GlDevice::PickDetailScale(const DrawList& list) {
  // Pixels per world unit at the nearest round shape: the projection's vertical scale over its
  // distance, times half the viewport's height. Every shape is cut for at least that scale.
  float nearest = 0;
  for (const MeshDraw& d : list.meshes) {
    if (!IsRound(d.shape)) continue;
    const float w = ViewDistance(viewProj_, d);
    if (w > 1e-3f && (nearest == 0 || w < nearest)) nearest = w;
  }
  if (nearest == 0) return;
  const float pixels =
      std::fabs(list.camera.projection.m[1][1]) * viewport_.height * 0.5f / nearest;
  // Rounded up to a power of two, and lowered only once well under it: a view that moves or
  // zooms a little keeps its meshes, and the batch is made again only at a step.
  if (pixels > detailScale_ || pixels < detailScale_ * 0.4f)
    detailScale_ = std::exp2(std::ceil(std::log2(std::max(pixels, 1e-3f))));
}

MeshDetail GlDevice::DetailOnScreen(const MeshDraw& d) const {
  if (!IsRound(d.shape)) return {};
  float scale = 0;
  for (int c = 0; c < 3; ++c)
    scale = std::max(scale, Vec3{d.model.m[c][0], d.model.m[c][1], d.model.m[c][2]}.Length());
  const float pixels = detailScale_ * scale;
  const float round =
      0.5f * std::max({d.size.x, d.shape == MeshShape::kSphere ? d.size.y : 0.0f, d.size.z});
  return PrimitiveMesh::DetailFor(round * pixels, d.cornerRadius * pixels);
}

const PrimitiveMesh& GlDevice::MeshFor(const MeshDraw& d, MeshDetail detail) {
  const MeshKey key{static_cast<int32_t>(d.shape),
                    Milli(d.size.x),
                    Milli(d.size.y),
                    Milli(d.size.z),
                    d.shape == MeshShape::kRoundedBox ? Milli(d.cornerRadius) : 0,
                    d.flatShading && !d.unlit ? 1 : 0,
                    detail.round * 4 + detail.corner};
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    PrimitiveMesh m = PrimitiveMesh::Build(d.shape, d.size, d.cornerRadius, detail);
    if (key.flat) m = m.Faceted();
    it = meshes_.emplace(key, CachedMesh{std::move(m), 0}).first;
  }
  it->second.batch = batches_;
  return it->second.mesh;
}

unsigned GlDevice::TextureFor(const std::string& picture, const Pictures& pictures,
                              const Bitmap** bitmap, OpaqueBands* opaque) {
  if (bitmap) *bitmap = nullptr;
  // A plain colour is opaque all over.
  if (opaque) *opaque = OpaqueBands{true, {0, 0, 0, 0}};
  if (picture.empty()) return white_;
  std::shared_ptr<const Bitmap> b = pictures(picture);
  if (!b) return white_;
  if (bitmap) *bitmap = b.get();
  auto it = textures_.find(b.get());
  if (it != textures_.end()) {
    if (!it->second.source.expired()) {
      if (opaque) *opaque = it->second.opaque;
      return it->second.id;
    }
    // The bitmap that lived at this address is gone: a new one reuses it.
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }
  unsigned id = MakeTexture(b->width, b->height, b->rgba.data(), true);
  const OpaqueBands bands = FindOpaqueBands(*b);
  textures_[b.get()] = {b, id, bands};
  // From now on the texture is the picture: its pixels go (about 2 MB for a level's pictures).
  // The bitmap itself stays, with its size and borders, as the texture's key for as long as the
  // renderer keeps it; nothing but a device reads a picture's pixels.
  std::vector<uint8_t>().swap(const_cast<Bitmap&>(*b).rgba);
  if (opaque) *opaque = bands;
  return id;
}

void GlDevice::FindCover(const DrawList& list, const Pictures& pictures) {
  cover_.clear();
  const int vw = static_cast<int>(viewport_.width), vh = static_cast<int>(viewport_.height);
  const float sx = viewport_.width / list.logicalWidth, sy = viewport_.height / list.logicalHeight;
  // The smoothing reads up to 8 pixels across an edge, and a rectangle's edges are rounded to
  // whole pixels: what is skipped stays this far inside what is covered.
  constexpr int kMargin = 10;
  constexpr size_t kMost = 8;
  for (const UiDraw& u : list.ui) {
    // Not what a scroll view moves, either: the scene would be drawn again on every step.
    if (u.kind != UiDraw::Kind::kImage || u.color.a < 1.0f || u.rotation != 0 ||
        u.fill != DrawFill::kNone || u.preserveAspect || u.clipped)
      continue;
    const Bitmap* bmp = nullptr;
    OpaqueBands opaque;
    TextureFor(u.picture, pictures, &bmp, &opaque);
    if (!opaque.any) continue;
    // The image's edges in logical pixels, as it is nine-sliced (see DrawImage): a border keeps
    // its size (k shrinks them all when the rect is smaller), the middle stretches.
    const ScreenRect& r = u.rect;
    float bl = 0, bb = 0, br = 0, bt = 0, k = 1;
    if (bmp && (bmp->border[0] + bmp->border[1] + bmp->border[2] + bmp->border[3]) > 0) {
      bl = bmp->border[0], bb = bmp->border[1], br = bmp->border[2], bt = bmp->border[3];
      const float kx = bl + br > r.width ? r.width / (bl + br) : 1;
      const float ky = bb + bt > r.height ? r.height / (bb + bt) : 1;
      k = std::min(kx, ky);
    }
    // Without borders the picture is stretched whole, and its insets with it.
    const float* in = opaque.inset;
    const float ix = bmp && bl + br == 0 ? r.width / static_cast<float>(bmp->width) : k;
    const float iy = bmp && bb + bt == 0 ? r.height / static_cast<float>(bmp->height) : k;
    const ScreenRect bands[2] = {
        {r.x + in[0] * ix, r.y + bb * k, r.width - (in[0] + in[2]) * ix, r.height - (bb + bt) * k},
        {r.x + bl * k, r.y + in[1] * iy, r.width - (bl + br) * k, r.height - (in[1] + in[3]) * iy}};
    for (const ScreenRect& band : bands) {
      float x0 = band.x, y0 = band.y, x1 = band.x + band.width, y1 = band.y + band.height;
      PixelRect p{static_cast<int>(std::ceil(x0 * sx)) + kMargin,
                  static_cast<int>(std::ceil(y0 * sy)) + kMargin,
                  static_cast<int>(std::floor(x1 * sx)) - kMargin,
                  static_cast<int>(std::floor(y1 * sy)) - kMargin};
      p = {std::max(p.x0, 0), std::max(p.y0, 0), std::min(p.x1, vw), std::min(p.y1, vh)};
      // Only sizeable ones (panels, bars): each costs the smoothing a few more rectangles, and a
      // small one that moves would have the scene drawn again.
      if (p.x1 - p.x0 < 32 || p.y1 - p.y0 < 32) continue;
      cover_.push_back(p);
    }
  }
  if (cover_.size() > kMost) {
    std::sort(cover_.begin(), cover_.end(), [](const PixelRect& a, const PixelRect& b) {
      return (a.x1 - a.x0) * (a.y1 - a.y0) > (b.x1 - b.x0) * (b.y1 - b.y0);
    });
    cover_.resize(kMost);
  }
  for (const PixelRect& r : cover_)
    stats_.coveredPixels += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
}

int GlDevice::TopCover(const DrawList& list, const Pictures& pictures) {
  for (size_t i = list.ui.size(); i-- > 0;) {
    const UiDraw& u = list.ui[i];
    if (u.kind != UiDraw::Kind::kImage || u.color.a < 1.0f || u.rotation != 0 ||
        u.fill != DrawFill::kNone || u.preserveAspect || u.clipped)
      continue;
    if (u.rect.x > 0 || u.rect.y > 0 || u.rect.x + u.rect.width < list.logicalWidth ||
        u.rect.y + u.rect.height < list.logicalHeight)
      continue;
    // Only a picture that is opaque to its very edges and stretched whole (no nine-slice
    // borders, whose corners the opaque bands do not vouch for).
    const Bitmap* bmp = nullptr;
    OpaqueBands opaque;
    TextureFor(u.picture, pictures, &bmp, &opaque);
    const float* in = opaque.inset;
    if (!opaque.any || in[0] + in[1] + in[2] + in[3] > 0) continue;
    if (bmp && bmp->border[0] + bmp->border[1] + bmp->border[2] + bmp->border[3] > 0) continue;
    return static_cast<int>(i);
  }
  return -1;
}

void GlDevice::EnsureTarget(Target& t, int w, int h, bool depth) {
  if (t.fbo && t.w == w && t.h == h) return;
  if (&t == &scene_) sceneValid_ = false;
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
uint64_t GlDevice::SceneHash(const DrawList& list, int vw, int vh) const {
  FastHasher h;
  h.Word(static_cast<uint32_t>(vw));
  h.Word(static_cast<uint32_t>(vh));
  const DrawCamera& c = list.camera;
  h.Floats(&c.view.m[0][0], 16);
  h.Floats(&c.projection.m[0][0], 16);
  h.Floats(&c.position.x, 3);
  h.Floats(&c.clearColor.r, 4);
  h.Word(static_cast<uint32_t>(list.meshes.size()));
  for (const MeshDraw& d : list.meshes)
    HashMesh(h, d);
  h.Float(list.logicalWidth);
  h.Float(list.logicalHeight);
  for (const SpriteDraw& s : list.sprites) {
    h.Floats(&s.position.x, 3);
    h.Floats(&s.rotation.x, 4);
    h.Floats(&s.size.x, 2);
    h.Text(s.picture);
    h.Floats(&s.color.r, 4);
    h.Word((s.billboard ? 1u : 0u) | (s.flipX ? 2u : 0u));
    h.Word(static_cast<uint32_t>(s.sortingOrder));
  }
  for (const WorldTextDraw& t : list.worldTexts) {
    h.Floats(&t.position.x, 3);
    h.Floats(&t.rotation.x, 4);
    h.Floats(&t.size.x, 2);
    h.Text(t.text);
    h.Float(t.fontSize);
    h.Floats(&t.color.r, 4);
    h.Word(static_cast<uint32_t>(t.alignX * 16 + t.alignY * 4 + (t.bold ? 2 : 0) +
                                 (t.billboard ? 1 : 0)));
    h.Word(static_cast<uint32_t>(t.sortingOrder));
  }
  for (const ParticleDraw& p : list.particles) {
    h.Floats(&p.position.x, 3);
    h.Float(p.size);
    h.Float(p.rotation);
    h.Floats(&p.color.r, 4);
    h.Text(p.picture);
  }
  return h.h;
}

uint64_t GlDevice::ScreenHash(const DrawList& list) const {
  FastHasher h;
  h.Word(static_cast<uint32_t>(drawW_));
  h.Word(static_cast<uint32_t>(drawH_));
  for (const UiDraw& u : list.ui) {
    h.Word(static_cast<uint32_t>(u.kind) | (u.preserveAspect ? 16u : 0u) |
           (u.fillClockwise ? 32u : 0u) | (u.bold ? 64u : 0u) | (u.clipped ? 128u : 0u));
    h.Floats(&u.rect.x, 4);
    h.Float(u.rotation);
    h.Floats(&u.color.r, 4);
    h.Text(u.picture);
    h.Word(static_cast<uint32_t>(u.fill));
    h.Float(u.fillAmount);
    h.Word(static_cast<uint32_t>(u.fillOrigin));
    h.Text(u.text);
    h.Float(u.fontSize);
    h.Word(static_cast<uint32_t>(u.alignX * 4 + u.alignY));
    if (u.clipped) h.Floats(&u.clip.x, 4);
  }
  for (const ScreenEffectDraw& e : list.effects) {
    h.Text(e.shader);
    for (const auto& [name, value] : e.floats) {
      h.Text(name);
      h.Float(value);
    }
    for (const auto& [name, value] : e.colors) {
      h.Text(name);
      h.Floats(&value.r, 4);
    }
    for (const auto& [name, value] : e.textures) {
      h.Text(name);
      h.Text(value);
    }
  }
  return h.h;
}

void GlDevice::Draw(const DrawList& list, const Pictures& pictures) {
  // The logical screen follows the drawable's shape, so this is the whole drawable; a list laid
  // out for another shape (the frame of a resize) is drawn uniformly scaled, never stretched.
  viewport_ =
      Letterbox(drawW_, drawH_, drawW_, drawH_, {list.logicalWidth, list.logicalHeight}).viewport();
  const int vw = static_cast<int>(viewport_.width), vh = static_cast<int>(viewport_.height);
  if (vw <= 0 || vh <= 0) return;
  stats_ = Stats{};
  viewProj_ = list.camera.projection * list.camera.view;
  // The camera's right and up in the world, for sprites that face it.
  const Mat4& v = list.camera.view;
  camRight_ = Vec3{v.m[0][0], v.m[1][0], v.m[2][0]}.Normalized();
  camUp_ = Vec3{v.m[0][1], v.m[1][1], v.m[2][1]}.Normalized();

  // The very first frame shows only what lies over an opaque picture on the whole screen, when
  // there is one (the game opens behind its curtain): the scene and the interface behind it,
  // with their pictures and the first use of their programs, wait for the frames after it, still
  // behind the curtain, so that the first frame reaches the screen sooner.
  if (!firstDrawn_) {
    firstDrawn_ = true;
    const int top = TopCover(list, pictures);
    if (top >= 0) {
      stats_.drawn = true;
      lastDrawnFrame_ = list.frame;
      // The next frame is drawn whole.
      screenValid_ = false;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_STENCIL_TEST);
      glDisable(GL_SCISSOR_TEST);
      glDisable(GL_CULL_FACE);
      if (vw < drawW_ || vh < drawH_) {
        glViewport(0, 0, drawW_, drawH_);
        glClearColor(0.05f, 0.05f, 0.08f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      glViewport(static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), vw, vh);
      DrawUi(list, pictures, static_cast<size_t>(top));
      glDisable(GL_SCISSOR_TEST);
      return;
    }
  }

  // 1. The 3D scene, into a texture that image effects and the edge smoothing read. When
  // nothing in it changed since the last frame (a player reading the hints), the last image is
  // used again.
  EnsureTarget(scene_, vw, vh, true);
  FindCover(list, pictures);
  const uint64_t scene = SceneHash(list, vw, vh);
  // The kept image serves only while all it left out stays covered.
  auto within = [this](const PixelRect& r) {
    return std::any_of(cover_.begin(), cover_.end(), [&](const PixelRect& c) {
      return c.x0 <= r.x0 && c.y0 <= r.y0 && c.x1 >= r.x1 && c.y1 >= r.y1;
    });
  };
  stats_.sceneDrawn = !sceneValid_ || scene != sceneHash_ ||
                      !std::all_of(keptCover_.begin(), keptCover_.end(), within);
  // Nothing at all changed: the frame on the screen is this one already. Frames go on being drawn
  // whole for a while after the window's contents were lost (a driver may give the window its
  // new size late), and now and then in any case.
  const uint64_t screen = ScreenHash(list);
  if (forcedFrames_ > 0) {
    --forcedFrames_;
    sceneValid_ = screenValid_ = false;
    stats_.sceneDrawn = true;
  }
  if (!stats_.sceneDrawn && screenValid_ && screen == screenHash_ &&
      list.frame - lastDrawnFrame_ < kRefreshFrames)
    return;
  if (!stats_.sceneDrawn && list.frame - lastDrawnFrame_ >= kRefreshFrames) {
    stats_.sceneDrawn = true;
    sceneValid_ = false;
  }
  lastDrawnFrame_ = list.frame;
  stats_.drawn = true;
  screenHash_ = screen;
  screenValid_ = true;
  if (stats_.sceneDrawn) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, vw, vh);
    glDisable(GL_SCISSOR_TEST);
    const Color& cc = list.camera.clearColor;
    glClearColor(cc.r, cc.g, cc.b, 1);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    // What the interface will cover is made nearest of all in the depth buffer first, so that
    // nothing of the scene is shaded there: cleared, a rectangle at a time, rather than drawn
    // over (a software renderer would run a fragment shader for every pixel of a quad).
    if (!cover_.empty()) {
      glEnable(GL_SCISSOR_TEST);
      glClearDepthf(0);
      for (const PixelRect& r : cover_) {
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      glClearDepthf(1);
      glDisable(GL_SCISSOR_TEST);
    }
    DrawMeshes(list);
    DrawWorldQuads(list, pictures);
    sceneHash_ = scene;
    sceneValid_ = true;
    keptCover_ = cover_;
  }

  // 2. The scene onto the screen, through the image effects, letterboxed.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawW_, drawH_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  // The bars beside a letterboxed scene; without bars the scene's copy covers every pixel.
  if (vw < drawW_ || vh < drawH_) {
    glClearColor(0.05f, 0.05f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glViewport(static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), vw, vh);
  DrawEffects(list, pictures);

  // 3. The interface on top.
  DrawUi(list, pictures);
  glDisable(GL_SCISSOR_TEST);
}

void GlDevice::BuildMeshBatch(const DrawList& list) {
  FastHasher h;
  bool anyClear = false;
  // Each shape cut as finely as its size on screen needs: the batch is made again only when the
  // view comes so much nearer or goes so much farther that the scale the shapes are cut for
  // changes (see PickDetailScale).
  PickDetailScale(list);
  h.Float(detailScale_);
  for (const MeshDraw& d : list.meshes) {
    HashMesh(h, d);
    anyClear |= d.color.a < 0.999f;
  }
  // See-through shapes are ordered by their distance from the eye.
  if (anyClear) h.Floats(&list.camera.position.x, 3);
  h.Word(static_cast<uint32_t>(list.meshes.size()));
  if (batchBuilt_ && h.h == batchHash_) return;
  batchBuilt_ = true;
  batchHash_ = h.h;
  ++batches_;
  details_.clear();
  for (const MeshDraw& d : list.meshes)
    details_.push_back(DetailOnScreen(d));

  // Each shape's mesh at the detail its size on screen needs.
  auto meshOf = [&](const MeshDraw& d) -> const PrimitiveMesh& {
    return MeshFor(d, details_[static_cast<size_t>(&d - list.meshes.data())]);
  };
  // Opaque shapes in the list's order (the later of two at the same depth shows), those with an
  // outline after the others, then the see-through ones far to near. Among the opaque ones,
  // those the flat program draws come first.
  auto flat = [](const MeshDraw& d) { return d.flatShading || d.unlit; };
  batchOrder_.clear();
  clear_.clear();
  // Where each group of the opaque ones ends in `batchOrder_`: plain flat, plain, outlined flat,
  // outlined.
  size_t groupEnd[4];
  for (int g = 0; g < 4; ++g) {
    for (const MeshDraw& d : list.meshes) {
      if (d.color.a < 0.999f) {
        if (g == 0) clear_.push_back(&d);
      } else if (d.outline == (g >= 2) && flat(d) == (g % 2 == 0)) {
        batchOrder_.push_back(&d);
      }
    }
    groupEnd[g] = batchOrder_.size();
  }
  const Vec3 eye = list.camera.position;
  if (!clear_.empty()) {
    std::sort(clear_.begin(), clear_.end(), [&](const MeshDraw* a, const MeshDraw* b) {
      Vec3 pa{a->model.m[3][0], a->model.m[3][1], a->model.m[3][2]};
      Vec3 pb{b->model.m[3][0], b->model.m[3][1], b->model.m[3][2]};
      float da = SqrDistance(pa, eye), db = SqrDistance(pb, eye);
      if (da != db) return da > db;
      return a < b;
    });
    batchOrder_.insert(batchOrder_.end(), clear_.begin(), clear_.end());
    clear_.clear();
  }

  // Counted first, so that each buffer is made once at its size and then filled a piece at a
  // time: no copy of the whole batch (some 2 MB for the biggest level) stays in memory.
  size_t meshVertices = 0, outlineVertices = 0;
  meshIndexCount_ = outlineIndexCount_ = 0;
  size_t* ends[4] = {&plainFlatEnd_, &plainEnd_, &outlinedFlatEnd_, &outlinedEnd_};
  for (size_t i = 0, g = 0; i <= batchOrder_.size(); ++i) {
    // The index count where each group ends, empty groups included.
    for (; g < 4 && groupEnd[g] == i; ++g)
      *ends[g] = meshIndexCount_;
    if (i == batchOrder_.size()) break;
    const MeshDraw& d = *batchOrder_[i];
    const PrimitiveMesh& pm = meshOf(d);
    if (!pm.indices.empty()) {
      meshVertices += pm.vertices.size();
      meshIndexCount_ += pm.indices.size() / 3 * 3 * (d.shape == MeshShape::kPlane ? 2 : 1);
    }
    if (d.outline) {
      outlineVertices += pm.vertices.size();
      outlineIndexCount_ += pm.indices.size();
    }
  }
  BatchFill verts(GL_ARRAY_BUFFER, meshVao_, meshVbo_, meshVertices * 11 * sizeof(float),
                  fillFloats_);
  BatchFill indices(GL_ELEMENT_ARRAY_BUFFER, meshVao_, meshIbo_, meshIndexCount_ * sizeof(uint32_t),
                    fillIndices_);

  // Every vertex carried into the world: position, normal (a flat-shaded shape's face normals of
  // unit length), colour and flags. Triangles stay counter-clockwise seen from outside in the
  // world, so that the faces turned away can be skipped; a plane, seen from either side, gets
  // both.
  uint32_t base = 0;
  batchMeshes_.clear();
  for (size_t i = 0; i < batchOrder_.size(); ++i) {
    const MeshDraw& d = *batchOrder_[i];
    const PrimitiveMesh& pm = meshOf(d);
    if (pm.indices.empty()) continue;
    if (i < groupEnd[3]) {
      const int group = static_cast<int>(std::upper_bound(groupEnd, groupEnd + 4, i) - groupEnd);
      // A shape squashed flat has no inside to turn its back on: all of it stays.
      const float det = Det3(d.model);
      batchMeshes_.push_back({&pm, d.model.Inverse(), base, group,
                              det<0, d.shape == MeshShape::kPlane, std::fabs(det)> 1e-12f});
    }
    float nm[9];
    NormalMatrix(d.model, nm);
    const bool faceted = d.flatShading && !d.unlit;
    const float flags = (d.flatShading ? 1.0f : 0.0f) + (d.unlit ? 2.0f : 0.0f);
    for (const MeshVertex& mv : pm.vertices) {
      const Vec3 p = TransformPoint(d.model, mv.position);
      const Vec3& n = mv.normal;
      Vec3 wn{nm[0] * n.x + nm[3] * n.y + nm[6] * n.z, nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
              nm[2] * n.x + nm[5] * n.y + nm[8] * n.z};
      if (faceted) wn = wn.Normalized();
      verts.Push(
          {p.x, p.y, p.z, wn.x, wn.y, wn.z, d.color.r, d.color.g, d.color.b, d.color.a, flags});
    }
    // A mirroring transform turns every triangle over: its first two corners swap (the last,
    // which carries the face normal, stays last).
    const bool mirrored = Det3(d.model) < 0;
    for (size_t t = 0; t + 2 < pm.indices.size(); t += 3) {
      const uint32_t a = base + pm.indices[t], b = base + pm.indices[t + 1],
                     c = base + pm.indices[t + 2];
      if (mirrored)
        indices.Push({b, a, c});
      else
        indices.Push({a, b, c});
      if (d.shape == MeshShape::kPlane) {
        if (mirrored)
          indices.Push({a, b, c});
        else
          indices.Push({b, a, c});
      }
    }
    base += static_cast<uint32_t>(pm.vertices.size());
  }
  verts.Finish();
  indices.Finish();
  drawnEnds_[0] = plainFlatEnd_;
  drawnEnds_[1] = plainEnd_;
  drawnEnds_[2] = outlinedFlatEnd_;
  drawnEnds_[3] = outlinedEnd_;
  culled_ = false;
  // Every mesh this batch needs was asked for above (the outlines' are among them).
  std::erase_if(meshes_, [this](const auto& entry) { return entry.second.batch != batches_; });

  // Outlines: each outlined shape with the direction its outline pushes out along.
  if (outlineIndexCount_ == 0) return;
  BatchFill outlineVerts(GL_ARRAY_BUFFER, outlineVao_, outlineVbo_,
                         outlineVertices * 11 * sizeof(float), fillFloats_);
  BatchFill outlineIndices(GL_ELEMENT_ARRAY_BUFFER, outlineVao_, outlineIbo_,
                           outlineIndexCount_ * sizeof(uint32_t), fillIndices_);
  base = 0;
  for (const MeshDraw& d : list.meshes) {
    if (!d.outline) continue;
    const PrimitiveMesh& pm = meshOf(d);
    for (const MeshVertex& mv : pm.vertices) {
      const Vec3 p = TransformPoint(d.model, mv.position);
      const Vec3 o = TransformDirection(d.model, mv.outward);
      outlineVerts.Push({p.x, p.y, p.z, o.x, o.y, o.z, d.outlineColor.r, d.outlineColor.g,
                         d.outlineColor.b, d.outlineColor.a, d.outlineWidth});
    }
    for (uint32_t i : pm.indices)
      outlineIndices.Push({base + i});
    base += static_cast<uint32_t>(pm.vertices.size());
  }
  outlineVerts.Finish();
  outlineIndices.Finish();
}

void GlDevice::WriteOpaqueTriangles(const Vec3* eye) {
  // Rewritten from the start of the index buffer, which it never outgrows: the see-through
  // shapes after the opaque ones stay where they are.
  BatchFill<uint32_t> indices(GL_ELEMENT_ARRAY_BUFFER, meshVao_, meshIbo_, 0, fillIndices_);
  size_t count = 0;
  int group = 0;
  for (const BatchMesh& m : batchMeshes_) {
    for (; group < m.group; ++group)
      drawnEnds_[group] = count;
    const std::vector<uint32_t>& ix = m.mesh->indices;
    const std::vector<MeshVertex>& vs = m.mesh->vertices;
    const bool cull = eye && m.cullable;
    const Vec3 e = cull ? TransformPoint(m.inverse, *eye) : Vec3{};
    for (size_t t = 0; t + 2 < ix.size(); t += 3) {
      const uint32_t a = ix[t], b = ix[t + 1], c = ix[t + 2];
      // Which side of the triangle the eye is on, in the shape's own space (an affine map keeps
      // sides, a mirroring one swaps them, as the corners swapped for it do): its front is the
      // side its corners' right-handed cross product points away from. One seen nearly edge on
      // is left to the GPU.
      bool front = true, back = true;
      if (cull) {
        const Vec3& pa = vs[a].position;
        const Vec3 n = Cross(vs[b].position - pa, vs[c].position - pa);
        const Vec3 toEye = e - pa;
        const float side = Dot(n, toEye);
        if (side * side > 1e-8f * n.SqrLength() * toEye.SqrLength()) {
          front = side < 0;
          back = !front;
        }
      }
      // A side is written with its corners turned the way the GPU takes as facing the eye.
      const uint32_t pa = m.base + a, pb = m.base + b, pc = m.base + c;
      auto push = [&](bool turned) {
        if (turned)
          indices.Push({pb, pa, pc});
        else
          indices.Push({pa, pb, pc});
        count += 3;
      };
      if (front) push(m.mirrored);
      if (m.plane && back) push(!m.mirrored);
    }
  }
  for (; group < 4; ++group)
    drawnEnds_[group] = count;
  indices.Finish();
}

void GlDevice::DrawElements(size_t from, size_t to) {
  if (to <= from) return;
  glDrawElements(GL_TRIANGLES, static_cast<int>(to - from), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(from * sizeof(uint32_t)));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long>((to - from) / 3);
}

void GlDevice::DrawMeshes(const DrawList& list) {
  BuildMeshBatch(list);
  // Triangles with their backs to the eye are left out here, where the camera has a centre of
  // projection (the eye: where the view puts its origin); the GPU still culls what is left.
  const Mat4& proj = list.camera.projection;
  const bool central =
      proj.m[0][3] == 0 && proj.m[1][3] == 0 && proj.m[2][3] != 0 && proj.m[3][3] == 0;
  if (central) {
    const Mat4 toWorld = list.camera.view.Inverse();
    const Vec3 eye{toWorld.m[3][0], toWorld.m[3][1], toWorld.m[3][2]};
    if (!culled_ || !(eye == culledEye_)) {
      WriteOpaqueTriangles(&eye);
      culled_ = true;
      culledEye_ = eye;
    }
  } else if (culled_) {
    WriteOpaqueTriangles(nullptr);
    culled_ = false;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const Vec3& eye = list.camera.position;
  for (unsigned prog : {flatProg_, meshProg_}) {
    glUseProgram(prog);
    glUniformMatrix4fv(Loc(prog, "uViewProj"), 1, GL_FALSE, &viewProj_.m[0][0]);
    glUniform3f(Loc(prog, "uEye"), eye.x, eye.y, eye.z);
  }
  // Each range of the batch through its program (an empty range costs nothing).
  auto draw = [this](unsigned prog, size_t from, size_t to) {
    if (to <= from) return;
    glUseProgram(prog);
    DrawElements(from, to);
  };
  glBindVertexArray(meshVao_);

  // Opaque shapes first; outlined ones mark the stencil so that their outline stays outside them.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  // Faces turned away from the eye are hidden behind the shape's own front: the renderer skips
  // them before any work on their pixels (nearly half the triangles of a frame).
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glStencilFunc(GL_ALWAYS, 0, 0xFF);
  draw(flatProg_, 0, drawnEnds_[0]);
  draw(meshProg_, drawnEnds_[0], drawnEnds_[1]);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  draw(flatProg_, drawnEnds_[1], drawnEnds_[2]);
  draw(meshProg_, drawnEnds_[2], drawnEnds_[3]);
  glDisable(GL_CULL_FACE);

  // Outlines: each outlined shape pushed out by the outline width, drawn only where the stencil
  // has no outlined shape and where nothing nearer hides it.
  if (outlineIndexCount_ > 0) {
    glUseProgram(outlineProg_);
    glUniformMatrix4fv(Loc(outlineProg_, "uViewProj"), 1, GL_FALSE, &viewProj_.m[0][0]);
    glUniform2f(Loc(outlineProg_, "uPixel"), 2 / list.logicalWidth, 2 / list.logicalHeight);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(outlineVao_);
    DrawElements(0, outlineIndexCount_);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(meshProg_);
    glBindVertexArray(meshVao_);
  }
  glDisable(GL_STENCIL_TEST);

  // See-through shapes, far to near, without writing depth.
  if (meshIndexCount_ > outlinedEnd_) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw(meshProg_, outlinedEnd_, meshIndexCount_);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

// ---- batched quads ----

float GlDevice::QuadCode(int mode, DrawFill fill, int origin, bool clockwise) {
  return static_cast<float>(mode + 4 * static_cast<int>(fill) + 16 * (origin & 3) +
                            (clockwise ? 64 : 0));
}

void GlDevice::Sample(unsigned texture) {
  // Texts held back stay so: this batch and the next are both drawn before them.
  if (batchSamples_ && texture != batchTex_) FlushBatch();
  batchTex_ = texture;
  batchSamples_ = true;
}

unsigned GlDevice::QuadProgram(int k) const {
  return k == kFullQuad ? quadProg_ : k == kPictureQuad ? pictureProg_ : textProg_;
}

void GlDevice::UseQuadPrograms(const Mat4& mvp) {
  quadRouting_ = true;
  quadMvp_ = mvp;
  // Each program is given the matrix the first time it draws.
  std::fill(quadMvpSet_, quadMvpSet_ + kQuadPrograms, false);
}

void GlDevice::PushQuad(const Vec3 p[4], const Vec2 uv[4], const Vec2 l[4], const Color& c,
                        float code, float amount) {
  if (quadRouting_) {
    // The code's mode is its lowest two bits, its fill the next two (see QuadCode).
    const int bits = static_cast<int>(code + 0.5f);
    const int kind = (bits / 4) % 4 != 0 ? kFullQuad : bits % 4 == 0 ? kPictureQuad : kTextQuad;
    // The picture this quad samples was named already (Sample): it stays the next batch's.
    auto flushKeepingPicture = [this](bool heldTexts) {
      const unsigned texture = batchTex_;
      const bool samples = batchSamples_;
      heldTexts ? FlushQuads() : FlushBatch();
      batchTex_ = texture;
      batchSamples_ = samples;
    };
    if (holdTexts_) {
      float box[4] = {p[0].x, p[0].y, p[0].x, p[0].y};  // x0, y0, x1, y1
      for (int i = 1; i < 4; ++i) {
        box[0] = std::min(box[0], p[i].x), box[1] = std::min(box[1], p[i].y);
        box[2] = std::max(box[2], p[i].x), box[3] = std::max(box[3], p[i].y);
      }
      if (kind == kTextQuad) {
        // Held back, to be drawn after the pictures gathered meanwhile: the interface's texts
        // sit between its pictures (a hint's bullet, its line, the next bullet), and each break
        // between programs would be a draw call.
        textBox_[0] = std::min(textBox_[0], box[0]), textBox_[1] = std::min(textBox_[1], box[1]);
        textBox_[2] = std::max(textBox_[2], box[2]), textBox_[3] = std::max(textBox_[3], box[3]);
        AppendQuad(heldTexts_, p, uv, l, c, code, amount);
        return;
      }
      // A picture may go before the texts held back only where it covers none of them.
      if (!heldTexts_.empty() && box[0] < textBox_[2] && box[2] > textBox_[0] &&
          box[1] < textBox_[3] && box[3] > textBox_[1])
        flushKeepingPicture(true);
    }
    if (kind != batchKind_ && !quadVerts_.empty()) {
      flushKeepingPicture(false);
      batchSamples_ = batchSamples_ && kind != kTextQuad;
    }
    batchKind_ = kind;
  }
  AppendQuad(quadVerts_, p, uv, l, c, code, amount);
}

void GlDevice::AppendQuad(std::vector<float>& into, const Vec3 p[4], const Vec2 uv[4],
                          const Vec2 l[4], const Color& c, float code, float amount) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order)
    into.insert(into.end(), {p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, l[i].x, l[i].y, c.r, c.g,
                             c.b, c.a, code, amount});
}

void GlDevice::DrawQuads(std::vector<float>& verts, int kind, unsigned texture) {
  if (verts.empty()) return;
  if (quadRouting_) {
    glUseProgram(QuadProgram(kind));
    if (!quadMvpSet_[kind]) glUniformMatrix4fv(quadMvpAt_[kind], 1, GL_FALSE, &quadMvp_.m[0][0]);
    quadMvpSet_[kind] = true;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<long>(verts.size() * sizeof(float)), verts.data(),
               GL_STREAM_DRAW);
  const int vertices = static_cast<int>(verts.size() / kQuadFloats);
  glDrawArrays(GL_TRIANGLES, 0, vertices);
  ++stats_.drawCalls;
  stats_.triangles += vertices / 3;
  verts.clear();
}

void GlDevice::FlushBatch() {
  if (quadVerts_.empty()) return;
  DrawQuads(quadVerts_, batchKind_, batchSamples_ ? batchTex_ : white_);
  batchSamples_ = false;
}

void GlDevice::FlushQuads() {
  FlushBatch();
  DrawQuads(heldTexts_, kTextQuad, white_);
  textBox_[0] = textBox_[1] = 1e30f;
  textBox_[2] = textBox_[3] = -1e30f;
}

void GlDevice::BindFonts() {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTex_ ? fontTex_ : white_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, boldTex_ ? boldTex_ : fontTex_ ? fontTex_ : white_);
  glActiveTexture(GL_TEXTURE0);
}

const std::vector<GlyphQuad>& GlDevice::LaidOut(const GlyphAtlas& atlas, const std::string& text,
                                                float fontSize, float width, float height,
                                                int alignX, int alignY) {
  FastHasher h;
  h.Text(text);
  h.Float(fontSize);
  h.Float(width);
  h.Float(height);
  h.Word(static_cast<uint32_t>(alignX * 4 + alignY));
  h.Word(&atlas == bold_.get() ? 1u : 0u);
  auto it = layouts_.find(h.h);
  if (it != layouts_.end() && it->second.text == text && it->second.fontSize == fontSize &&
      it->second.width == width && it->second.height == height && it->second.alignX == alignX &&
      it->second.alignY == alignY && it->second.atlas == &atlas)
    return it->second.quads;
  // Texts that come and go (a counter running) would fill the cache: it starts again when full.
  if (layouts_.size() >= 1024) layouts_.clear();
  TextLayout& t = layouts_[h.h];
  t.text = text;
  t.fontSize = fontSize;
  t.width = width;
  t.height = height;
  t.alignX = alignX;
  t.alignY = alignY;
  t.atlas = &atlas;
  t.quads = atlas.Layout(text, fontSize, ScreenRect{0, 0, width, height}, alignX, alignY, true);
  return t.quads;
}

void GlDevice::DrawWorldQuads(const DrawList& list, const Pictures& pictures) {
  if (list.sprites.empty() && list.worldTexts.empty() && list.particles.empty()) return;
  UseQuadPrograms(viewProj_);
  BindFonts();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Vec3 eye = list.camera.position;
  const float none = QuadCode(0, DrawFill::kNone, 0, true);

  // Sprites and world texts, far to near; a text after the sprite it sits on (the same place,
  // added later).
  order_.clear();
  for (const SpriteDraw& s : list.sprites)
    order_.push_back({&s, nullptr, s.sortingOrder, SqrDistance(s.position, eye), order_.size()});
  for (const WorldTextDraw& t : list.worldTexts)
    order_.push_back({nullptr, &t, t.sortingOrder, SqrDistance(t.position, eye), order_.size()});
  std::sort(order_.begin(), order_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.index < b.index;
  });
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Vec2 uvFlip[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const WorldItem& item : order_) {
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
    Sample(TextureFor(s->picture, pictures));
    PushQuad(p, s->flipX ? uvFlip : uv, local, s->color, none, 1);
  }
  // World particles, grouped by picture (most share the soft dot).
  particles_.clear();
  for (const ParticleDraw& pd : list.particles)
    particles_.push_back(&pd);
  std::sort(particles_.begin(), particles_.end(), [](const ParticleDraw* a, const ParticleDraw* b) {
    int c = a->picture.compare(b->picture);
    return c != 0 ? c < 0 : a < b;
  });
  for (const ParticleDraw* pd : particles_) {
    float c = std::cos(pd->rotation * kDeg2Rad), sn = std::sin(pd->rotation * kDeg2Rad);
    Vec3 r = (camRight_ * c + camUp_ * sn) * (pd->size * 0.5f);
    Vec3 u = (camUp_ * c - camRight_ * sn) * (pd->size * 0.5f);
    Vec3 p[4] = {pd->position - r - u, pd->position + r - u, pd->position + r + u,
                 pd->position - r + u};
    Sample(pd->picture.empty() ? dot_ : TextureFor(pd->picture, pictures));
    PushQuad(p, uv, local, pd->color, none, 1);
  }
  FlushQuads();
  quadRouting_ = false;
  glDepthMask(GL_TRUE);
}

void GlDevice::DrawEffects(const DrawList& list, const Pictures& pictures) {
  const Vec3 p[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const float none = QuadCode(0, DrawFill::kNone, 0, true);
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
    glUniform1i(Loc(wipeProg_, "uTex"), 0);
    Sample(source);
    PushQuad(p, uv, uv, Color::White(), none, 1);
    FlushQuads();
    if (last) return;
    // The next pass reads this one.
    source = into.color;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), vw, vh);
  }
  // No effect (or none the device knows): the scene as it is, its edges smoothed.
  glUseProgram(smoothProg_);
  glUniformMatrix4fv(Loc(smoothProg_, "uMVP"), 1, GL_FALSE, &id.m[0][0]);
  glUniform1i(Loc(smoothProg_, "uTex"), 0);
  glUniform2f(Loc(smoothProg_, "uTexel"), 1.0f / static_cast<float>(vw),
              1.0f / static_cast<float>(vh));
  glUniform2i(Loc(smoothProg_, "uOrigin"), static_cast<int>(viewport_.x),
              static_cast<int>(viewport_.y));
  glUniform2i(Loc(smoothProg_, "uLast"), vw - 1, vh - 1);
  Sample(source);
  if (cover_.empty()) {
    PushQuad(p, uv, uv, Color::White(), none, 1);
    FlushQuads();
    return;
  }
  // Only what the interface leaves in view: the screen cut into bands at the covered
  // rectangles' top and bottom edges, and each band into the runs no rectangle covers.
  coverEdges_.clear();
  coverEdges_.push_back(0);
  coverEdges_.push_back(vh);
  for (const PixelRect& r : cover_) {
    coverEdges_.push_back(r.y0);
    coverEdges_.push_back(r.y1);
  }
  std::sort(coverEdges_.begin(), coverEdges_.end());
  auto quad = [&](int x0, int y0, int x1, int y1) {
    const float u0 = static_cast<float>(x0) / vw, u1 = static_cast<float>(x1) / vw;
    const float v0 = static_cast<float>(y0) / vh, v1 = static_cast<float>(y1) / vh;
    const Vec3 q[4] = {{2 * u0 - 1, 2 * v0 - 1, 0},
                       {2 * u1 - 1, 2 * v0 - 1, 0},
                       {2 * u1 - 1, 2 * v1 - 1, 0},
                       {2 * u0 - 1, 2 * v1 - 1, 0}};
    const Vec2 t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    PushQuad(q, t, t, Color::White(), none, 1);
  };
  for (size_t e = 0; e + 1 < coverEdges_.size(); ++e) {
    const int y0 = coverEdges_[e], y1 = coverEdges_[e + 1];
    if (y1 <= y0) continue;
    // The runs covered in this band, left to right; the gaps between them are drawn.
    int x = 0;
    while (x < vw) {
      int coveredTo = x;
      for (const PixelRect& r : cover_)
        if (r.y0 <= y0 && r.y1 >= y1 && r.x0 <= x && r.x1 > coveredTo) coveredTo = r.x1;
      if (coveredTo > x) {
        x = coveredTo;
        continue;
      }
      int next = vw;
      for (const PixelRect& r : cover_)
        if (r.y0 <= y0 && r.y1 >= y1 && r.x0 > x) next = std::min(next, r.x0);
      quad(x, y0, next, y1);
      x = next;
    }
  }
  FlushQuads();
}

void GlDevice::DrawUi(const DrawList& list, const Pictures& pictures, size_t from) {
  UseQuadPrograms(Ortho2D(list.logicalWidth, list.logicalHeight));
  holdTexts_ = true;
  BindFonts();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float sx = viewport_.width / list.logicalWidth, sy = viewport_.height / list.logicalHeight;
  // The scissor box in use (x, y, width, height), or none.
  bool clipping = false;
  int box[4] = {0, 0, 0, 0};
  glDisable(GL_SCISSOR_TEST);
  for (size_t i = from; i < list.ui.size(); ++i) {
    const UiDraw& u = list.ui[i];
    if (u.color.a <= 0.002f) continue;
    if (u.clipped) {
      const int want[4] = {static_cast<int>(viewport_.x + std::floor(u.clip.x * sx)),
                           static_cast<int>(viewport_.y + std::floor(u.clip.y * sy)),
                           static_cast<int>(std::ceil(u.clip.width * sx)),
                           static_cast<int>(std::ceil(u.clip.height * sy))};
      if (!clipping || !std::equal(want, want + 4, box)) {
        FlushQuads();
        glEnable(GL_SCISSOR_TEST);
        glScissor(want[0], want[1], want[2], want[3]);
        std::copy(want, want + 4, box);
        clipping = true;
      }
    } else if (clipping) {
      FlushQuads();
      glDisable(GL_SCISSOR_TEST);
      clipping = false;
    }
    if (u.kind == UiDraw::Kind::kText)
      DrawText(u);
    else
      DrawImage(u, pictures);
  }
  FlushQuads();
  quadRouting_ = holdTexts_ = false;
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
  int n = 2;
  float xs[4] = {r.x, r.x + r.width}, ys[4] = {r.y, r.y + r.height};
  float us[4] = {0, 1}, vs[4] = {1, 0};
  float lxs[4] = {0, 1}, lys[4] = {0, 1};
  // Pictures with borders (panels, buttons, bars) are always nine-sliced, so their rounded corners
  // keep their size on any rectangle.
  if (bmp && !u.preserveAspect &&
      (bmp->border[0] + bmp->border[1] + bmp->border[2] + bmp->border[3]) > 0) {
    float l = bmp->border[0], b = bmp->border[1], rt = bmp->border[2], t = bmp->border[3];
    // Borders shrink together when the rect is smaller than they are.
    float kx = l + rt > r.width ? r.width / (l + rt) : 1;
    float ky = b + t > r.height ? r.height / (b + t) : 1;
    float k = std::min(kx, ky);
    n = 4;
    const float x4[4] = {r.x, r.x + l * k, r.x + r.width - rt * k, r.x + r.width};
    const float y4[4] = {r.y, r.y + b * k, r.y + r.height - t * k, r.y + r.height};
    const float u4[4] = {0, l / bmp->width, 1 - rt / bmp->width, 1};
    const float v4[4] = {1, 1 - b / bmp->height, t / bmp->height, 0};
    for (int i = 0; i < 4; ++i) {
      xs[i] = x4[i];
      ys[i] = y4[i];
      us[i] = u4[i];
      vs[i] = v4[i];
      lxs[i] = r.width > 0 ? (xs[i] - r.x) / r.width : 0;
      lys[i] = r.height > 0 ? (ys[i] - r.y) / r.height : 0;
    }
  }
  const float cx = u.rect.x + u.rect.width / 2, cy = u.rect.y + u.rect.height / 2;
  const float c = std::cos(u.rotation * kDeg2Rad), s = std::sin(u.rotation * kDeg2Rad);
  auto at = [&](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return Vec3{cx + dx * c - dy * s, cy + dx * s + dy * c, 0};
  };
  // A plain colour samples nothing, so it never breaks a batch.
  const bool plain = tex == white_;
  if (!plain) Sample(tex);
  const float code = QuadCode(plain ? 3 : 0, u.fill, u.fillOrigin, u.fillClockwise);
  const float amount = Clamp01(u.fillAmount);
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      Vec3 p[4] = {at(xs[i], ys[j]), at(xs[i + 1], ys[j]), at(xs[i + 1], ys[j + 1]),
                   at(xs[i], ys[j + 1])};
      Vec2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      Vec2 l[4] = {
          {lxs[i], lys[j]}, {lxs[i + 1], lys[j]}, {lxs[i + 1], lys[j + 1]}, {lxs[i], lys[j + 1]}};
      PushQuad(p, uv, l, u.color, code, amount);
    }
}

// A laid-out text's glyphs as quads of the batch, each corner carried to where `at` puts it.
template <class At>
void GlDevice::PushGlyphs(const std::vector<GlyphQuad>& qs, At at, const Color& color, bool bold) {
  const float code = QuadCode(bold ? 2 : 1, DrawFill::kNone, 0, true);
  const Vec2 l[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const GlyphQuad& q : qs) {
    Vec3 p[4] = {at(q.x0, q.y0), at(q.x1, q.y0), at(q.x1, q.y1), at(q.x0, q.y1)};
    Vec2 uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
    PushQuad(p, uv, l, color, code, 1);
  }
}

void GlDevice::DrawText(const UiDraw& u) {
  const bool bold = u.bold && bold_;
  const GlyphAtlas* atlas = bold ? bold_.get() : font_.get();
  if (!atlas->ok()) {
    if (!warnedFont_)
      std::fprintf(stderr, "placecards: no font could be loaded; texts are blank\n");
    warnedFont_ = true;
    return;
  }
  // Laid out once per text and box size; the box's place is added here.
  const std::vector<GlyphQuad>& qs =
      LaidOut(*atlas, u.text, u.fontSize, u.rect.width, u.rect.height, u.alignX, u.alignY);
  const float cx = u.rect.x + u.rect.width / 2, cy = u.rect.y + u.rect.height / 2;
  const float c = std::cos(u.rotation * kDeg2Rad), s = std::sin(u.rotation * kDeg2Rad);
  auto at = [&](float x, float y) {
    float dx = x + u.rect.x - cx, dy = y + u.rect.y - cy;
    return Vec3{cx + dx * c - dy * s, cy + dx * s + dy * c, 0};
  };
  PushGlyphs(qs, at, u.color, bold);
}

void GlDevice::DrawWorldText(const WorldTextDraw& t) {
  const bool bold = t.bold && bold_;
  const GlyphAtlas* atlas = bold ? bold_.get() : font_.get();
  if (!atlas->ok() || t.fontSize <= 0) return;
  // Laid out as the interface lays out a label, in hundredths of a world unit about the
  // rectangle's centre, then carried into the world on the text's own axes.
  constexpr float kUnits = 100;
  const float w = t.size.x * kUnits, h = t.size.y * kUnits;
  const std::vector<GlyphQuad>& qs =
      LaidOut(*atlas, t.text, t.fontSize * kUnits, w, h, t.alignX, t.alignY);
  const Vec3 right = (t.billboard ? camRight_ : t.rotation * Vec3{1, 0, 0}) * (1 / kUnits);
  const Vec3 up = (t.billboard ? camUp_ : t.rotation * Vec3{0, 1, 0}) * (1 / kUnits);
  auto at = [&](float x, float y) { return t.position + right * (x - w / 2) + up * (y - h / 2); };
  PushGlyphs(qs, at, t.color, bold);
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

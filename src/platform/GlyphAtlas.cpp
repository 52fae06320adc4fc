#include "platform/GlyphAtlas.hpp"

#include "platform/FileText.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

// stb's font rasterizer: this file holds its one implementation in the engine.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace engine {

namespace {
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return {};
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
}  // namespace

// A bake under way: the font, its glyphs' places in the atlas and how many are drawn.
struct GlyphAtlas::Baking {
  std::vector<uint8_t> ttf;
  stbtt_fontinfo info{};
  stbtt_pack_context pack{};
  stbtt_pack_range range{};
  std::vector<int> cps;
  std::vector<stbtt_packedchar> packed;
  std::vector<stbrp_rect> rects;
  // The first glyph the font lacks, which has a place, and the others it lacks, which have none
  // and are drawn as that one.
  int missing = -1;
  std::vector<bool> asMissing;
  size_t drawn = 0;
  bool open = false;
  ~Baking() {
    if (open) stbtt_PackEnd(&pack);
  }
};

GlyphAtlas::GlyphAtlas(const std::string& ttfPath) {
  Bake(ReadFile(ttfPath));
}

GlyphAtlas::GlyphAtlas(std::vector<uint8_t> ttfBytes) {
  Bake(std::move(ttfBytes));
}

GlyphAtlas::GlyphAtlas(const std::string& ttfPath, InSteps) {
  if (!Begin(ReadFile(ttfPath))) baking_.reset();
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::BakeStep(int glyphs) {
  if (!baking_) return true;
  if (!Draw(std::max(1, glyphs))) {
    baking_.reset();
    return true;
  }
  if (baking_->drawn < baking_->cps.size()) return false;
  Finish();
  return true;
}

void GlyphAtlas::Bake(std::vector<uint8_t> ttf) {
  if (Begin(std::move(ttf)) && Draw(static_cast<int>(baking_->cps.size()))) Finish();
  baking_.reset();
}

namespace {

/// The code point starting at `i` (bad bytes read as '?'), moving `i` past it.
uint32_t NextCodePoint(const std::string& text, size_t& i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > text.size()) {
    ++i;
    return '?';
  }
  uint32_t cp = n == 1 ? c : c & (0x7F >> n);
  bool bad = false;
  for (int k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) bad = true;
    cp = (cp << 6) | (d & 0x3F);
  }
  i += bad ? 1 : n;
  return bad ? '?' : cp;
}

}  // namespace

std::vector<uint32_t> GlyphAtlas::Decode(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();)
    out.push_back(NextCodePoint(text, i));
  return out;
}

// The atlas's rows for glyphs that reach down to row `used`: a power of two over it (the empty
// row below the lowest glyph is sampled with its bottom edge), 64 at least, the square at most.
int GlyphAtlas::RowsFor(int used) {
  int rows = 64;
  while (rows < used + 1 && rows < kSize)
    rows *= 2;
  return rows;
}

// What stbtt_PackFontRanges does, with its drawing split so that it can run a share at a time.
bool GlyphAtlas::Begin(std::vector<uint8_t> ttf) {
  if (ttf.empty()) return false;
  baking_ = std::make_unique<Baking>();
  Baking& b = *baking_;
  b.ttf = std::move(ttf);
  const uint8_t* data = b.ttf.data();
  if (!stbtt_InitFont(&b.info, data, stbtt_GetFontOffsetForIndex(data, 0))) return false;
  float scale = stbtt_ScaleForPixelHeight(&b.info, kBakePx);
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&b.info, &asc, &desc, &gap);
  ascent_ = asc * scale;
  descent_ = desc * scale;
  lineGap_ = gap * scale;

  // Printable ASCII, Latin-1, and the marks the game's texts use (dashes, quotes, bullet, ...).
  codepoints_.clear();
  for (uint32_t c = 32; c < 127; ++c)
    codepoints_.push_back(c);
  for (uint32_t c = 160; c < 256; ++c)
    codepoints_.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u,
                     0x2605u, 0x2665u, 0x00D7u, 0x2192u})
    codepoints_.push_back(c);
  b.cps.assign(codepoints_.begin(), codepoints_.end());
  b.packed.assign(b.cps.size(), stbtt_packedchar{});
  b.rects.assign(b.cps.size(), stbrp_rect{});
  // The glyphs are placed in the whole square, but drawn into only as many rows as their places
  // reach (see Finish); stbtt is given the pixels once they are known, so it clears none itself.
  pixels_.clear();
  if (!stbtt_PackBegin(&b.pack, nullptr, kSize, kSize, 0, kPadding, nullptr)) return false;
  b.open = true;
  b.range.font_size = kBakePx;
  b.range.array_of_unicode_codepoints = b.cps.data();
  b.range.num_chars = static_cast<int>(b.cps.size());
  b.range.chardata_for_range = b.packed.data();
  const int n = stbtt_PackFontRangesGatherRects(&b.pack, &b.info, &b.range, 1, b.rects.data());
  b.asMissing.assign(b.cps.size(), false);
  for (size_t i = 0; i < b.cps.size(); ++i)
    if (b.rects[i].w == 0 && b.rects[i].h == 0)
      b.asMissing[i] = true;
    else if (b.missing < 0 && stbtt_FindGlyphIndex(&b.info, b.cps[i]) == 0)
      b.missing = static_cast<int>(i);
  stbtt_PackFontRangesPackRects(&b.pack, b.rects.data(), n);
  int reach = 0;  // rows
  for (const stbrp_rect& r : b.rects)
    if (r.was_packed) reach = std::max(reach, r.y + r.h);
  pixels_.assign(static_cast<size_t>(kSize) * RowsFor(reach), 0);
  b.pack.pixels = pixels_.data();
  return true;
}

bool GlyphAtlas::Draw(int glyphs) {
  Baking& b = *baking_;
  const size_t from = b.drawn;
  const size_t to = std::min(b.cps.size(), from + static_cast<size_t>(glyphs));
  stbtt_pack_range part = b.range;
  part.array_of_unicode_codepoints = b.cps.data() + from;
  part.num_chars = static_cast<int>(to - from);
  part.chardata_for_range = b.packed.data() + from;
  // Its answer is left aside: a glyph the font lacks beyond the first is drawn as that first
  // one, which an earlier share may hold (below, once all are drawn).
  stbtt_PackFontRangesRenderIntoRects(&b.pack, &b.info, &part, 1, b.rects.data() + from);
  b.drawn = to;
  if (b.drawn < b.cps.size()) return true;
  // Every glyph found a place, and each the font lacks is drawn as the first of those.
  for (size_t i = 0; i < b.cps.size(); ++i) {
    if (!b.rects[i].was_packed) return false;
    if (b.asMissing[i]) {
      if (b.missing < 0) return false;
      b.packed[i] = b.packed[static_cast<size_t>(b.missing)];
    }
  }
  return true;
}

void GlyphAtlas::Finish() {
  Baking& b = *baking_;
  stbtt_PackEnd(&b.pack);
  b.open = false;
  glyphs_.resize(b.cps.size());
  int used = 0;  // rows
  for (size_t i = 0; i < b.cps.size(); ++i) {
    const stbtt_packedchar& p = b.packed[i];
    Glyph& g = glyphs_[i];
    g.x0 = p.x0;
    g.y0 = p.y0;
    g.x1 = p.x1;
    g.y1 = p.y1;
    g.xoff = p.xoff;
    g.yoff = p.yoff;
    g.xoff2 = p.xoff2;
    g.yoff2 = p.yoff2;
    g.advance = p.xadvance;
    g.valid = stbtt_FindGlyphIndex(&b.info, b.cps[i]) != 0 || b.cps[i] == ' ';
    used = std::max(used, static_cast<int>(std::ceil(g.y1)));
  }
  // The glyphs fill the atlas's first few hundred rows: only those are kept (and made into a
  // texture), and the empty row below the lowest glyph, which its bottom edge is sampled with.
  // A power of two, so that texture coordinates and the smaller levels of the texture meet the
  // same pixels as in the whole square.
  height_ = RowsFor(used);
  pixels_.resize(static_cast<size_t>(kSize) * height_);
  pixels_.shrink_to_fit();
  ok_ = true;
  baking_.reset();
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(uint32_t cp) const {
  static const Glyph none{};
  auto it = std::lower_bound(codepoints_.begin(), codepoints_.begin() + 95 + 96, cp);
  size_t i = static_cast<size_t>(it - codepoints_.begin());
  if (it == codepoints_.begin() + 95 + 96 || *it != cp) {
    auto it2 = std::find(codepoints_.begin() + 95 + 96, codepoints_.end(), cp);
    i = static_cast<size_t>(it2 - codepoints_.begin());
  }
  if (i >= glyphs_.size() || !glyphs_[i].valid) {
    if (cp == '?') return glyphs_.empty() ? none : glyphs_['?' - 32];
    return Find('?');
  }
  return glyphs_[i];
}

float GlyphAtlas::Measure(const std::string& text, float fontSize) const {
  if (!ok_) return 0;
  // Decoded as it goes: the layout measures texts every frame.
  float w = 0, best = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    if (cp == '\n') {
      best = std::max(best, w);
      w = 0;
      continue;
    }
    w += Advance(cp);
  }
  return std::max(best, w) * fontSize / kBakePx;
}

std::vector<GlyphQuad> GlyphAtlas::Layout(const std::string& text, float fontSize,
                                          const ScreenRect& rect, int alignX, int alignY,
                                          bool wrap) const {
  std::vector<GlyphQuad> out;
  if (!ok_ || fontSize <= 0) return out;
  const float s = fontSize / kBakePx;
  const float maxW = rect.width / s;

  // Break into lines of code points (bake pixels).
  std::vector<std::vector<uint32_t>> lines(1);
  std::vector<float> widths(1, 0);
  std::vector<uint32_t> cps = Decode(text);
  for (size_t i = 0; i < cps.size();) {
    uint32_t cp = cps[i];
    if (cp == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      ++i;
      continue;
    }
    // A word and the spaces before it move together.
    size_t j = i;
    float ww = 0;
    while (j < cps.size() && cps[j] == ' ')
      ww += Advance(cps[j++]);
    float lead = ww;
    while (j < cps.size() && cps[j] != ' ' && cps[j] != '\n')
      ww += Advance(cps[j++]);
    if (wrap && widths.back() > 0 && widths.back() + ww > maxW) {
      lines.emplace_back();
      widths.push_back(0);
      size_t k = i;
      while (k < j && cps[k] == ' ')
        ++k;
      ww -= lead;
      i = k;
    }
    lines.back().insert(lines.back().end(), cps.begin() + static_cast<long>(i),
                        cps.begin() + static_cast<long>(j));
    widths.back() += ww;
    i = j;
  }

  const float lineH = (ascent_ - descent_ + lineGap_) * s;
  const float blockH = lineH * lines.size() - lineGap_ * s;
  float top;  // y of the first line's top, in logical pixels (y up)
  if (alignY == 2)
    top = rect.y + rect.height;
  else if (alignY == 0)
    top = rect.y + blockH;
  else
    top = rect.y + rect.height * 0.5f + blockH * 0.5f;
  for (size_t l = 0; l < lines.size(); ++l) {
    float w = widths[l] * s;
    float x = alignX == 0   ? rect.x
              : alignX == 2 ? rect.x + rect.width - w
                            : rect.x + (rect.width - w) * 0.5f;
    float baseline = top - ascent_ * s - lineH * l;
    for (uint32_t cp : lines[l]) {
      const Glyph& g = Find(cp);
      if (cp != ' ' && g.x1 > g.x0) {
        GlyphQuad q;
        q.x0 = x + g.xoff * s;
        q.x1 = x + g.xoff2 * s;
        q.y0 = baseline - g.yoff2 * s;
        q.y1 = baseline - g.yoff * s;
        q.u0 = g.x0 / kSize;
        q.u1 = g.x1 / kSize;
        q.v0 =
            g.y1 / static_cast<float>(height_);  // the quad's bottom reads the glyph's lower rows
        q.v1 = g.y0 / static_cast<float>(height_);
        out.push_back(q);
      }
      x += g.advance * s;
    }
  }
  return out;
}

}  // namespace engine

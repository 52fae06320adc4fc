// A TrueType font baked into one glyph texture, with the text layout the interface needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Renderer.hpp"

namespace engine {

/// One glyph to draw: where (logical pixels, origin bottom-left, y up) and which part of the atlas
/// (texture coordinates 0..1, v down).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

/// Bakes printable ASCII, Latin-1 and a few typographic marks once, at a large size; any font
/// size is drawn by scaling. Characters outside the atlas draw as '?'.
class GlyphAtlas {
 public:
  /// Loads and bakes the font file at `ttfPath`. `ok()` tells whether it worked.
  explicit GlyphAtlas(const std::string& ttfPath);
  /// Bakes from font file bytes already in memory (the browser build preloads them).
  explicit GlyphAtlas(std::vector<uint8_t> ttfBytes);
  /// Bakes in pieces, for a start-up that must not hold the browser's page for long: the
  /// constructor reads the font and places the glyphs, each `BakeStep` draws the next `glyphs`
  /// of them, and the one that draws the last returns true; the atlas is then the one the
  /// constructors above make, to the byte. `ok()` is false until then.
  struct InSteps {};
  GlyphAtlas(const std::string& ttfPath, InSteps);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  bool BakeStep(int glyphs);

  bool ok() const { return ok_; }
  /// The atlas: one byte of coverage per pixel, `width()` x `height()`, rows top-down.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Frees the pixels once they are in a texture; measuring and layout go on working.
  void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }
  int width() const { return kSize; }
  /// As many rows as the glyphs need (a few hundred), never more than the width.
  int height() const { return height_; }

  /// Width of one line of `text` at `fontSize` logical pixels.
  float Measure(const std::string& text, float fontSize) const;

  /// Lays `text` out inside `rect`: lines break at '\n' and, when `wrap` is set, between words
  /// that would cross the rect's width. `alignX` 0 left, 1 centre, 2 right; `alignY` 0 bottom,
  /// 1 middle, 2 top. Text may overflow the rect; nothing is cut.
  std::vector<GlyphQuad> Layout(const std::string& text, float fontSize, const ScreenRect& rect,
                                int alignX, int alignY, bool wrap = true) const;

  /// Decodes UTF-8 into code points (bad bytes read as '?').
  static std::vector<uint32_t> Decode(const std::string& text);

 private:
  static constexpr int kSize = 1024;
  static constexpr float kBakePx = 64;
  static constexpr int kPadding = 2;  // empty pixels around each glyph
  struct Glyph {
    float x0, y0, x1, y1;                     // atlas pixels
    float xoff, yoff, xoff2, yoff2, advance;  // bake pixels, y down from the baseline
    bool valid = false;
  };
  void Bake(std::vector<uint8_t> ttf);
  // The steps of a bake: Begin reads and places, Draw draws `glyphs` more, Finish keeps the
  // glyphs' places and cuts the atlas to its rows.
  struct Baking;
  bool Begin(std::vector<uint8_t> ttf);
  bool Draw(int glyphs);
  void Finish();
  static int RowsFor(int used);
  const Glyph& Find(uint32_t cp) const;
  float Advance(uint32_t cp) const { return Find(cp).advance; }

  bool ok_ = false;
  int height_ = kSize;
  std::vector<uint8_t> pixels_;
  std::vector<uint32_t> codepoints_;
  std::vector<Glyph> glyphs_;
  std::unique_ptr<Baking> baking_;                // while a bake in steps goes on
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // bake pixels
};

}  // namespace engine

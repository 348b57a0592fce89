// Glyphs of one font, rasterised on first use at a single pixel height into one 8-bit coverage
// bitmap that the renderer keeps as a texture. Text at other sizes scales those glyphs. When the
// bitmap is full it is wiped and refilled with the glyphs asked for from then on; generation()
// counts the wipes, so anything holding atlas coordinates knows they went stale.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm {

// UTF-8 to code points. Each malformed piece (stray continuation, truncated or overlong sequence,
// surrogate, beyond U+10FFFF) becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

struct Glyph {
  int index = 0;                   // in the font; 0 is .notdef, drawn for characters the font lacks
  int x = 0, y = 0, w = 0, h = 0;  // bitmap in the atlas, pixels; w or h 0 for blanks such as space
  float xOff = 0, yOff = 0;        // pen on the baseline to the bitmap's top-left, y down
  float advance = 0;               // pen step to the next character
};

// One glyph placed on screen: a rect relative to the text's top-left, and its atlas uvs (0..1).
struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  float width = 0;          // of the widest line
  float height = 0;         // line height times the number of lines
  uint64_t generation = 0;  // the atlas's, when the uvs were taken
};

class FontAtlas {
 public:
  // Null, with *error saying why, when the file cannot be read or is not a font stb_truetype can
  // use. A .ttc collection loads its first face.
  static std::optional<FontAtlas> load(const std::string& path, float pixelHeight, std::string* error,
                                       int atlasSize = 1024);
  static std::optional<FontAtlas> fromBytes(std::vector<uint8_t> bytes, float pixelHeight, std::string* error,
                                            int atlasSize = 1024);

  FontAtlas(FontAtlas&&) noexcept;
  FontAtlas& operator=(FontAtlas&&) noexcept;
  ~FontAtlas();

  // The glyph for c, rasterised now if it is not in the atlas yet. The reference holds until the
  // next call that may wipe the atlas (glyph, layout).
  const Glyph& glyph(char32_t c);
  // Extra pen step between a and b, at the atlas's pixel height (usually negative or 0).
  float kern(char32_t a, char32_t b) const;

  // Lays out one or more lines ('\n' breaks) at pixelHeight. The quads' uvs hold for this
  // generation; if the atlas had to be wiped part way, the whole string is laid out again.
  TextLayout layout(std::string_view utf8, float pixelHeight);
  // The width layout would give, from metrics alone: nothing is rasterised.
  float measure(std::string_view utf8, float pixelHeight) const;
  float lineHeight(float pixelHeight) const;

  float pixelHeight() const { return pixelHeight_; }
  int size() const { return size_; }                              // the atlas is size() x size() pixels
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // coverage, rows top to bottom
  bool dirty() const { return dirty_; }                           // pixels changed since clearDirty()
  void clearDirty() { dirty_ = false; }
  uint64_t generation() const { return generation_; }

 private:
  struct Font;
  FontAtlas(std::unique_ptr<Font> font, float pixelHeight, int atlasSize);
  int glyphIndex(char32_t c) const;
  float advanceOf(int index) const;
  const Glyph& rasterise(int index);
  bool place(int w, int h, int* x, int* y);
  void wipe();

  std::unique_ptr<Font> font_;
  float pixelHeight_ = 0;
  float scale_ = 0;                    // font units to atlas pixels
  float ascent_ = 0, lineHeight_ = 0;  // atlas pixels
  int size_ = 0;
  std::vector<uint8_t> pixels_;
  bool dirty_ = true;
  uint64_t generation_ = 0;
  std::unordered_map<int, Glyph> glyphs_;  // by glyph index
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace pm

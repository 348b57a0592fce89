#include "platform/render/font/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

// Static linkage keeps these definitions clear of the copy in libstb; the font can be any file
// on disk, so stb's asserts must not abort: bad fonts are refused by the checks below instead.
#define STBTT_STATIC
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace pm {

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = byte(i);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int more = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;  // overlong
      if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;  // overlong
      if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < more; ++k, ++j) {
      unsigned char c = j < s.size() ? byte(j) : 0;
      unsigned char min = k == 0 ? lo : 0x80, max = k == 0 ? hi : 0xBF;
      if (j >= s.size() || c < min || c > max) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // A broken sequence is replaced as a whole, up to the byte that broke it, which is read anew.
    out.push_back(ok ? cp : U'\uFFFD');
    i = j;
  }
  return out;
}

namespace {

constexpr int kPad = 1;  // blank border around each glyph so linear filtering never picks up a neighbour

// Bounds-checked big-endian reads over the font file.
struct Bytes {
  const std::vector<uint8_t>& d;
  bool fits(uint64_t off, uint64_t len) const { return off <= d.size() && len <= d.size() - off; }
  uint32_t u16(uint64_t off) const { return static_cast<uint32_t>(d[off] << 8 | d[off + 1]); }
  uint32_t u32(uint64_t off) const {
    return static_cast<uint32_t>(d[off]) << 24 | static_cast<uint32_t>(d[off + 1]) << 16 |
           static_cast<uint32_t>(d[off + 2]) << 8 | d[off + 3];
  }
};

struct Table {
  uint32_t off = 0, len = 0;
  bool found = false;  // stb uses a listed table even when it is empty
  explicit operator bool() const { return len > 0; }
  bool has(uint64_t rel, uint64_t n) const { return rel <= len && n <= len - rel; }
};

bool sfntTag(const Bytes& b, uint64_t off) {
  if (!b.fits(off, 4)) return false;
  uint32_t t = b.u32(off);
  return t == 0x00010000 || t == 0x4F54544F /* OTTO */ || t == 0x74727565 /* true */ || t == 0x31000000;
}

// Format 4 with nonzero idRangeOffset reads glyph ids from anywhere behind the segment arrays.
bool cmap4Sound(const Bytes& b, const Table& cmap, uint32_t sub) {
  if (!cmap.has(sub, 16)) return false;
  uint32_t segs = b.u16(cmap.off + sub + 6) / 2;
  if (segs == 0 || !cmap.has(sub, 16 + 8ull * segs)) return false;
  uint64_t at = cmap.off + sub + 14;
  for (uint32_t i = 0; i < segs; ++i) {
    uint32_t end = b.u16(at + 2 * i), start = b.u16(at + 2 + 2ull * segs + 2 * i);
    uint32_t range = b.u16(at + 2 + 6ull * segs + 2 * i);
    if (range == 0 || start > end) continue;
    uint64_t first = at + 2 + 6ull * segs + 2 * i + range;  // absolute offset of the segment's ids
    if (first < cmap.off || !cmap.has(first - cmap.off, 2ull * (end - start + 1))) return false;
  }
  return true;
}

// stb_truetype's binary search trusts the header's search fields; recompute them from segCount.
void fixCmap4Search(std::vector<uint8_t>& d, uint64_t sub) {
  Bytes b{d};
  uint32_t segs = b.u16(sub + 6) / 2, range = 1, selector = 0;
  while (range * 2 <= segs) range *= 2, ++selector;
  auto put = [&](uint64_t off, uint32_t v) {
    d[off] = static_cast<uint8_t>(v >> 8);
    d[off + 1] = static_cast<uint8_t>(v);
  };
  put(sub + 8, 2 * range);
  put(sub + 10, selector);
  put(sub + 12, 2 * (segs - range));
}

bool coverageSound(const Bytes& b, const Table& t, uint64_t rel) {
  if (!t.has(rel, 4)) return false;
  uint32_t fmt = b.u16(t.off + rel), n = b.u16(t.off + rel + 2);
  if (fmt == 1) return t.has(rel + 4, 2ull * n);
  if (fmt == 2) return t.has(rel + 4, 6ull * n);
  return true;  // other formats are skipped by stb
}

bool classDefSound(const Bytes& b, const Table& t, uint64_t rel) {
  if (!t.has(rel, 4)) return false;
  uint32_t fmt = b.u16(t.off + rel);
  if (fmt == 1) return t.has(rel, 6) && t.has(rel + 6, 2ull * b.u16(t.off + rel + 4));
  if (fmt == 2) return t.has(rel + 4, 6ull * b.u16(t.off + rel + 2));
  return true;
}

// Walks what stb_truetype reads of GPOS for kerning (pair adjustment lookups) and checks it stays
// inside the table; a GPOS that fails only loses its kerning.
bool gposSound(const Bytes& b, const Table& t) {
  if (!t.has(0, 10)) return false;
  uint64_t list = b.u16(t.off + 8);
  if (!t.has(list, 2)) return false;
  uint32_t lookups = b.u16(t.off + list);
  if (!t.has(list + 2, 2ull * lookups)) return false;
  for (uint32_t i = 0; i < lookups; ++i) {
    uint64_t lk = list + b.u16(t.off + list + 2 + 2 * i);
    if (!t.has(lk, 6)) return false;
    if (b.u16(t.off + lk) != 2) continue;
    uint32_t subs = b.u16(t.off + lk + 4);
    if (!t.has(lk + 6, 2ull * subs)) return false;
    for (uint32_t s = 0; s < subs; ++s) {
      uint64_t st = lk + b.u16(t.off + lk + 6 + 2 * s);
      if (!t.has(st, 16) || !coverageSound(b, t, st + b.u16(t.off + st + 2))) return false;
      uint32_t fmt = b.u16(t.off + st);
      if (fmt == 1) {
        uint32_t sets = b.u16(t.off + st + 8);
        if (!t.has(st + 10, 2ull * sets)) return false;
        for (uint32_t k = 0; k < sets; ++k) {
          uint64_t ps = st + b.u16(t.off + st + 10 + 2 * k);
          if (!t.has(ps, 2) || !t.has(ps + 2, 4ull * b.u16(t.off + ps))) return false;
        }
      } else if (fmt == 2) {
        if (!classDefSound(b, t, st + b.u16(t.off + st + 8)) ||
            !classDefSound(b, t, st + b.u16(t.off + st + 10)))
          return false;
        uint64_t c1 = b.u16(t.off + st + 12), c2 = b.u16(t.off + st + 14);
        if (!t.has(st + 16, 2 * c1 * c2)) return false;
      }
    }
  }
  return true;
}

struct Checked {
  std::string error;
  int fontStart = 0;
  bool dropKern = false, dropGpos = false;
};

// stb_truetype follows the offsets inside a font without checking them against the file, so the
// structure it leans on is checked here first: a truncated or garbage file is refused, not read
// past its end. Glyph outlines are trusted within their glyf range; CFF data only has its table
// bounds checked.
Checked check(std::vector<uint8_t>& d) {
  Bytes b{d};
  Checked r;
  if (d.size() < 12) return {"not a font file (too short)"};
  uint64_t start = 0;
  if (b.u32(0) == 0x74746366 /* ttcf */) {
    if (!b.fits(0, 16) || b.u32(8) < 1) return {"font collection without fonts"};
    start = b.u32(12);
  }
  if (!sfntTag(b, start)) return {"not a TrueType or OpenType font"};
  if (!b.fits(start, 12)) return {"font header cut short"};
  uint32_t tables = b.u16(start + 4);
  if (!b.fits(start + 12, 16ull * tables)) return {"font table directory cut short"};
  std::map<std::string, Table> dir;
  for (uint32_t i = 0; i < tables; ++i) {
    uint64_t rec = start + 12 + 16ull * i;
    Table t{b.u32(rec + 8), b.u32(rec + 12), true};
    if (!b.fits(t.off, t.len)) return {"font table runs past the end of the file"};
    dir.emplace(std::string(reinterpret_cast<const char*>(&d[rec]), 4),
                t);  // the first of a tag wins, as in stb
  }
  auto table = [&](const char* tag) {
    auto it = dir.find(tag);
    return it == dir.end() ? Table{} : it->second;
  };
  Table cmap = table("cmap"), head = table("head"), hhea = table("hhea"), hmtx = table("hmtx"),
        maxp = table("maxp"), glyf = table("glyf"), loca = table("loca"), cff = table("CFF "),
        kern = table("kern"), gpos = table("GPOS");
  if (!cmap || !head || !hhea || !hmtx || !maxp || (!glyf && !cff)) return {"font lacks a required table"};
  if (!head.has(0, 54) || !hhea.has(0, 36) || !maxp.has(0, 6)) return {"font header tables cut short"};
  uint32_t glyphs = b.u16(maxp.off + 4), longMetrics = b.u16(hhea.off + 34);
  if (glyphs == 0) return {"font has no glyphs"};
  if (longMetrics == 0 || longMetrics > glyphs ||
      !hmtx.has(0, 4ull * longMetrics + 2ull * (glyphs - longMetrics)))
    return {"font metrics table cut short"};

  if (glyf) {
    uint32_t format = b.u16(head.off + 50);
    if (format > 1 || !loca) return {"font glyph index unusable"};
    uint64_t entry = format == 0 ? 2 : 4;
    if (!loca.has(0, entry * (glyphs + 1ull))) return {"font glyph index cut short"};
    uint64_t prev = 0;
    for (uint32_t i = 0; i <= glyphs; ++i) {
      uint64_t at = loca.off + entry * i;
      uint64_t g = format == 0 ? 2ull * b.u16(at) : b.u32(at);
      if (g < prev || g > glyf.len) return {"font glyph index points outside the glyphs"};
      prev = g;
    }
  }

  if (!cmap.has(0, 4)) return {"font character map cut short"};
  uint32_t subtables = b.u16(cmap.off + 2);
  if (!cmap.has(4, 8ull * subtables)) return {"font character map cut short"};
  // The same choice of subtable as stb: the last Unicode one.
  int64_t sub = -1;
  for (uint32_t i = 0; i < subtables; ++i) {
    uint64_t rec = cmap.off + 4 + 8ull * i;
    uint32_t platform = b.u16(rec), encoding = b.u16(rec + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) sub = b.u32(rec + 4);
  }
  if (sub < 0) return {"font has no Unicode character map"};
  auto s = static_cast<uint64_t>(sub);
  if (!cmap.has(s, 4)) return {"font character map cut short"};
  switch (b.u16(cmap.off + s)) {
    case 0:
      if (!cmap.has(s, 262)) return {"font character map cut short"};
      break;
    case 4:
      if (!cmap4Sound(b, cmap, static_cast<uint32_t>(s))) return {"font character map damaged"};
      fixCmap4Search(d, cmap.off + s);
      break;
    case 6:
      if (!cmap.has(s, 10) || !cmap.has(s + 10, 2ull * b.u16(cmap.off + s + 8)))
        return {"font character map cut short"};
      break;
    case 12:
    case 13:
      if (!cmap.has(s, 16) || !cmap.has(s + 16, 12ull * b.u32(cmap.off + s + 12)))
        return {"font character map cut short"};
      break;
    default:
      return {"font character map format not supported"};
  }

  r.fontStart = static_cast<int>(start);
  r.dropKern = kern.found && !(kern.has(0, 18) && kern.has(18, 6ull * b.u16(kern.off + 10)));
  r.dropGpos = gpos.found && !gposSound(b, gpos);
  return r;
}

// Walks a glyf outline the way stb_truetype's shape reader will, which trusts the point counts and
// component lists inside it. budget caps the components visited, as composites may nest or loop.
bool outlineSound(const stbtt_fontinfo& info, const std::vector<uint8_t>& d, int index, int depth,
                  int& budget) {
  if (info.cff.size) return true;  // CFF goes through stb's bounded buffers
  if (index < 0 || index >= info.numGlyphs || depth > 8 || --budget < 0) return false;
  Bytes b{d};
  const bool shortLoca = info.indexToLocFormat == 0;
  const uint64_t at = info.loca + (shortLoca ? 2ull : 4ull) * static_cast<uint64_t>(index);
  const uint64_t g0 = shortLoca ? 2ull * b.u16(at) : b.u32(at);
  const uint64_t g1 = shortLoca ? 2ull * b.u16(at + 2) : b.u32(at + 4);
  if (g0 == g1) return true;                                    // blank
  const uint64_t start = info.glyf + g0, end = info.glyf + g1;  // inside the file, checked at load
  if (end - start < 10) return false;
  const auto contours = static_cast<int16_t>(b.u16(start));
  uint64_t p = start + 10;
  if (contours > 0) {
    const auto nc = static_cast<uint64_t>(contours);
    if (p + 2 * nc + 2 > end) return false;
    int64_t last = -1;
    for (uint64_t c = 0; c < nc; ++c) {
      const int64_t e = b.u16(p + 2 * c);
      if (e <= last) return false;
      last = e;
    }
    const auto points = static_cast<size_t>(last + 1);
    p += 2 * nc + 2 + b.u16(p + 2 * nc);
    std::vector<uint8_t> flags(points);
    uint8_t flag = 0, repeat = 0;
    uint64_t coords = 0;
    for (size_t i = 0; i < points; ++i) {
      if (repeat == 0) {
        if (p >= end) return false;
        flag = d[p++];
        if (flag & 8) {
          if (p >= end) return false;
          repeat = d[p++];
        }
      } else {
        --repeat;
      }
      flags[i] = flag;
      coords += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
      coords += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    if (p + coords > end) return false;
    // A contour that starts off the curve also reads the point after its first.
    for (uint64_t c = 0, first = 0; c < nc; ++c) {
      if (!(flags[first] & 1) && first + 1 >= points) return false;
      first = b.u16(start + 10 + 2 * c) + 1ull;
    }
  } else if (contours < 0) {
    for (bool more = true; more;) {
      if (p + 4 > end) return false;
      const uint32_t flags = b.u16(p), component = b.u16(p + 2);
      p += 4;
      if (flags & 2) p += (flags & 1) ? 4 : 2;
      p += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      if (p > end || !outlineSound(info, d, static_cast<int>(component), depth + 1, budget)) return false;
      more = flags & 32;
    }
  }
  return true;
}

}  // namespace

struct FontAtlas::Font {
  std::vector<uint8_t> bytes;  // stbtt_fontinfo points into these
  stbtt_fontinfo info{};
};

std::optional<FontAtlas> FontAtlas::load(const std::string& path, float pixelHeight, std::string* error,
                                         int atlasSize) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes;
  if (in) {
    bytes.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  if (!in) {
    if (error) *error = "cannot read font file: " + path;
    return std::nullopt;
  }
  std::string why;
  auto atlas = fromBytes(std::move(bytes), pixelHeight, &why, atlasSize);
  if (!atlas && error) *error = path + ": " + why;
  return atlas;
}

std::optional<FontAtlas> FontAtlas::fromBytes(std::vector<uint8_t> bytes, float pixelHeight,
                                              std::string* error, int atlasSize) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!(pixelHeight >= 4 && pixelHeight <= 256)) return fail("font pixel height must be 4 to 256");
  if (atlasSize < 2 * (static_cast<int>(pixelHeight) + 2 * kPad) || atlasSize > 8192)
    return fail("font atlas too small for the pixel height");
  auto font = std::make_unique<Font>();
  font->bytes = std::move(bytes);
  Checked c = check(font->bytes);
  if (!c.error.empty()) return fail(c.error);
  if (!stbtt_InitFont(&font->info, font->bytes.data(), c.fontStart))
    return fail("font not usable by stb_truetype");
  if (c.dropKern) font->info.kern = 0;
  if (c.dropGpos) font->info.gpos = 0;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  if (ascent - descent <= 0) return fail("font has no vertical metrics");
  return FontAtlas(std::move(font), pixelHeight, atlasSize);
}

FontAtlas::FontAtlas(std::unique_ptr<Font> font, float pixelHeight, int atlasSize)
    : font_(std::move(font)), pixelHeight_(pixelHeight), size_(atlasSize) {
  scale_ = stbtt_ScaleForPixelHeight(&font_->info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale_;
  lineHeight_ = static_cast<float>(ascent - descent + std::max(gap, 0)) * scale_;
  pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0);
}

FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;
FontAtlas::~FontAtlas() = default;

int FontAtlas::glyphIndex(char32_t c) const {
  int g = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(c));
  return g > 0 && g < font_->info.numGlyphs ? g : 0;
}

float FontAtlas::advanceOf(int index) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&font_->info, index, &advance, &bearing);
  // The box drawn for a missing character needs room even if the font gives .notdef none.
  if (index == 0 && advance <= 0) return 0.6f * pixelHeight_;
  return static_cast<float>(advance) * scale_;
}

const Glyph& FontAtlas::glyph(char32_t c) {
  int index = glyphIndex(c);
  auto it = glyphs_.find(index);
  return it != glyphs_.end() ? it->second : rasterise(index);
}

float FontAtlas::kern(char32_t a, char32_t b) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, glyphIndex(a), glyphIndex(b))) * scale_;
}

bool FontAtlas::place(int w, int h, int* x, int* y) {
  if (shelfX_ + w > size_) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > size_ || w > size_) return false;
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

void FontAtlas::wipe() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
  ++generation_;
  dirty_ = true;
}

const Glyph& FontAtlas::rasterise(int index) {
  const stbtt_fontinfo* info = &font_->info;
  Glyph g;
  g.index = index;
  g.advance = advanceOf(index);
  int budget = 256;
  const bool sound = outlineSound(*info, font_->bytes, index, 0, budget);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (sound) stbtt_GetGlyphBitmapBox(info, index, scale_, scale_, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  // A font whose .notdef is blank would make missing characters vanish, and a damaged outline
  // is not drawn at all: both get a hollow box.
  bool box = !sound || (index == 0 && (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(info, index)));
  if (box) {
    w = std::max(2, static_cast<int>(g.advance * 0.8f));
    h = std::max(2, static_cast<int>(ascent_ * 0.8f));
    x0 = std::max(0, static_cast<int>(g.advance * 0.1f));
    y0 = -h;
  }
  // A blank (space) or a box no atlas could hold (damaged font): advance only.
  if (w > 0 && h > 0 && w + 2 * kPad <= size_ && h + 2 * kPad <= size_) {
    int ax = 0, ay = 0;
    if (!place(w + 2 * kPad, h + 2 * kPad, &ax, &ay)) {
      wipe();
      place(w + 2 * kPad, h + 2 * kPad, &ax, &ay);
    }
    g.x = ax + kPad;
    g.y = ay + kPad;
    g.w = w;
    g.h = h;
    g.xOff = static_cast<float>(x0);
    g.yOff = static_cast<float>(y0);
    uint8_t* at =
        pixels_.data() + static_cast<size_t>(g.y) * static_cast<size_t>(size_) + static_cast<size_t>(g.x);
    if (box) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (x == 0 || y == 0 || x == w - 1 || y == h - 1) at[static_cast<size_t>(y * size_ + x)] = 255;
    } else {
      stbtt_MakeGlyphBitmap(info, at, w, h, size_, scale_, scale_, index);
    }
    dirty_ = true;
  }
  return glyphs_[index] = g;
}

float FontAtlas::lineHeight(float pixelHeight) const {
  return lineHeight_ * pixelHeight / pixelHeight_;
}

namespace {

// Characters that lay out as nothing rather than as a glyph.
bool invisible(char32_t c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

TextLayout FontAtlas::layout(std::string_view utf8, float pixelHeight) {
  const std::u32string text = decodeUtf8(utf8);
  const float s = pixelHeight / pixelHeight_;
  TextLayout out;
  // Twice at most: after a wipe the string's own glyphs fit unless it alone outgrows the atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    out = {};
    out.generation = generation_;
    float pen = 0;
    int line = 0, prev = -1;
    for (char32_t c : text) {
      if (c == U'\n') {
        out.width = std::max(out.width, pen);
        pen = 0;
        ++line;
        prev = -1;
        continue;
      }
      if (c == U'\t') c = U' ';
      if (invisible(c)) continue;
      Glyph g = glyph(c);
      if (prev >= 0)
        pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, prev, g.index)) * scale_ * s;
      prev = g.index;
      if (g.w > 0 && g.h > 0) {
        GlyphQuad q;
        // Whole pixels, so text drawn at the atlas height on a whole-pixel origin stays sharp.
        q.x0 = std::round(pen + g.xOff * s);
        q.y0 = std::round(static_cast<float>(line) * lineHeight_ * s + ascent_ * s + g.yOff * s);
        q.x1 = q.x0 + static_cast<float>(g.w) * s;
        q.y1 = q.y0 + static_cast<float>(g.h) * s;
        const float inv = 1.0f / static_cast<float>(size_);
        q.u0 = static_cast<float>(g.x) * inv;
        q.v0 = static_cast<float>(g.y) * inv;
        q.u1 = static_cast<float>(g.x + g.w) * inv;
        q.v1 = static_cast<float>(g.y + g.h) * inv;
        out.quads.push_back(q);
      }
      pen += g.advance * s;
    }
    out.width = std::max(out.width, pen);
    out.height = static_cast<float>(line + 1) * lineHeight_ * s;
    if (out.generation == generation_) break;
  }
  return out;
}

float FontAtlas::measure(std::string_view utf8, float pixelHeight) const {
  const float s = pixelHeight / pixelHeight_;
  float width = 0, pen = 0;
  int prev = -1;
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == U'\n') {
      width = std::max(width, pen);
      pen = 0;
      prev = -1;
      continue;
    }
    if (c == U'\t') c = U' ';
    if (invisible(c)) continue;
    int index = glyphIndex(c);
    if (prev >= 0)
      pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, prev, index)) * scale_ * s;
    prev = index;
    pen += advanceOf(index) * s;
  }
  return std::max(width, pen);
}

}  // namespace pm

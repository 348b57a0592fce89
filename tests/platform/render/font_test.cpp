/*
 * Checks how a CJK font is found, how UTF-8 is decoded, and how glyphs are rasterised into an
 * atlas and laid out as quads. The finder tests need no real font, since one-byte files in a
 * temporary folder stand in for installed ones. The atlas tests do need one and skip themselves
 * where the machine has none. They judge glyphs by summed pixel coverage and not by exact images,
 * so they hold for whichever font was found. The last tests cut or edit the bytes of that font in
 * memory to see what loading and drawing do with them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/font/font_atlas.h"
#include "platform/render/font/font_finder.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& p) {
  // An ofstream does not create missing folders, so the parents have to exist before the file is
  // opened.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << "x";
}

class FontFinder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("pm-font-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed before TearDown may have left a folder under the same name, and a
    // stray font in it would change what is found.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The two Debian font folders, rooted in the fixture.
  FontSources sources() const { return {{}, {}, {dir_ / "wqy", dir_ / "noto"}}; }

  fs::path dir_;
};

TEST_F(FontFinder, SettingThenEnvironmentThenSystemFontsInOrder) {
  const fs::path setting = dir_ / "mine.ttf", env = dir_ / "env.otf";
  touch(setting);
  touch(env);
  struct Case {
    bool setting, env;
    std::vector<std::string> installed;  // relative to the fixture
    fs::path expect;
  };
  // Each row takes away the winner of an earlier one, so the rows together pin the whole order:
  // setting, environment, microhei, zenhei, the Noto collection, then the single Noto face.
  // Several rows list the installed files in another order than the expected one, so the order of
  // creation cannot be what decides.
  const Case cases[] = {
      {true, true, {"wqy/wqy-microhei.ttc"}, setting},
      {false, true, {"wqy/wqy-microhei.ttc"}, env},
      {false,
       false,
       {"noto/NotoSansCJK-Regular.ttc", "wqy/wqy-zenhei.ttc", "wqy/wqy-microhei.ttc"},
       dir_ / "wqy/wqy-microhei.ttc"},
      {false, false, {"noto/NotoSansCJK-Regular.ttc", "wqy/wqy-zenhei.ttc"}, dir_ / "wqy/wqy-zenhei.ttc"},
      {false,
       false,
       {"noto/NotoSansCJKsc-Regular.otf", "noto/NotoSansCJK-Regular.ttc"},
       dir_ / "noto/NotoSansCJK-Regular.ttc"},
      {false, false, {"noto/NotoSansCJKsc-Regular.otf"}, dir_ / "noto/NotoSansCJKsc-Regular.otf"},
  };
  // The setting and environment files exist throughout; the flags only decide whether the sources
  // mention them. The two system folders are emptied for each row, or the fonts of the row before
  // would still be found.
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "wqy");
    fs::remove_all(dir_ / "noto");
    for (const auto& f : c.installed) touch(dir_ / f);
    FontSources s = sources();
    if (c.setting) s.setting = setting.string();
    if (c.env) s.env = env.string();
    FontLookup found = findCjkFont(s);
    EXPECT_EQ(found.path, c.expect.string()) << found.error;
    EXPECT_TRUE(found.error.empty());
  }
}

TEST_F(FontFinder, NothingFoundNamesThePackagesToInstall) {
  // A folder with a font's name is not a font.
  fs::create_directories(dir_ / "wqy/wqy-microhei.ttc");
  FontLookup found = findCjkFont(sources());
  EXPECT_FALSE(found);
  EXPECT_EQ(found.error,
            "no CJK font found; install fonts-wqy-microhei or fonts-noto-cjk, or set PATROLMECH_FONT");
}

TEST_F(FontFinder, NamedFileThatIsMissingIsAnErrorNotAFallback) {
  // An installed font is present on purpose: without it, a lookup that quietly fell back would
  // find nothing and still pass.
  touch(dir_ / "wqy/wqy-microhei.ttc");
  const std::string missing = (dir_ / "gone.ttf").string();

  FontSources bySetting = sources();
  bySetting.setting = missing;
  FontLookup a = findCjkFont(bySetting);
  EXPECT_FALSE(a);
  EXPECT_NE(a.error.find(missing), std::string::npos) << a.error;

  // For the environment the message must also name the variable, as the path alone does not tell
  // the user where it came from.
  FontSources byEnv = sources();
  byEnv.env = missing;
  FontLookup b = findCjkFont(byEnv);
  EXPECT_FALSE(b);
  EXPECT_NE(b.error.find(missing), std::string::npos) << b.error;
  EXPECT_NE(b.error.find("PATROLMECH_FONT"), std::string::npos) << b.error;
}

TEST_F(FontFinder, ReadsTheEnvironmentVariable) {
  const fs::path env = dir_ / "env.ttf";
  touch(env);
  // The old value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. Null is kept apart from empty, so that a variable that was unset is unset again
  // afterwards.
  const char* old = std::getenv("PATROLMECH_FONT");
  const std::string saved = old ? old : "";
  setenv("PATROLMECH_FONT", env.c_str(), 1);
  FontLookup viaEnv = findCjkFont("");
  const fs::path setting = dir_ / "setting.ttf";
  touch(setting);
  FontLookup viaSetting = findCjkFont(setting.string());
  // The variable is restored before the expectations, and it is still set during the second
  // lookup, which shows that a setting wins over it.
  if (old)
    setenv("PATROLMECH_FONT", saved.c_str(), 1);
  else
    unsetenv("PATROLMECH_FONT");
  EXPECT_EQ(viaEnv.path, env.string());
  EXPECT_EQ(viaSetting.path, setting.string());
}

TEST(FontUtf8, MalformedPiecesBecomeReplacementCharacters) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // A sequence that starts well but is cut off gives one replacement for all its bytes, so e5 85
  // gives one. Where the second byte can never follow the first, each byte is replaced by itself,
  // so e0 80 af gives three. Some literals are split in two because a hex escape would otherwise
  // swallow the letter after it, and the last row passes a length because its text starts with a
  // zero byte.
  const Case cases[] = {
      {"ab", U"ab"},
      {"\xe5\x85\xb3\xe5\x8d\xa1", U"关卡"},
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
      {"\xff", U"\uFFFD"},
      {"a\x80"
       "b",
       U"a\uFFFDb"},
      {"\xe5\x85", U"\uFFFD"},  // cut off at the end
      {"\xe5\x85"
       "a",
       U"\uFFFDa"},                   // cut off by the next character
      {"\xc0\xaf", U"\uFFFD\uFFFD"},  // overlong '/'
      {"\xe0\x80\xaf", U"\uFFFD\uFFFD\uFFFD"},
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {std::string("\0x", 2), std::u32string(U"\0x", 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << ::testing::PrintToString(c.in);
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream is opened at its end, so tellg gives the file size. It gives -1 if the open failed,
  // which becomes an empty vector.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Coverage summed over an atlas rect.
long coverage(const FontAtlas& a, int x, int y, int w, int h) {
  long sum = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) sum += a.pixels()[static_cast<size_t>(j * a.size() + i)];
  return sum;
}

long coverage(const FontAtlas& a, const GlyphQuad& q) {
  // Texture coordinates are fractions of the atlas side, so 0.03125 in an atlas of 1024 is texel
  // 32. Rounding, not truncating, keeps a value such as 31.9999 from landing one texel short.
  auto px = [&](float u) { return static_cast<int>(std::lround(u * static_cast<float>(a.size()))); };
  return coverage(a, px(q.u0), px(q.v0), px(q.u1) - px(q.u0), px(q.v1) - px(q.v0));
}

// Just enough of the font format to damage chosen glyphs of the first face on purpose.
struct FontBytes {
  std::vector<uint8_t> d;
  // Font files store numbers with the high byte first: the bytes 01 02 read as 258.
  uint32_t u16(size_t o) const { return static_cast<uint32_t>(d[o] << 8 | d[o + 1]); }
  uint32_t u32(size_t o) const { return u16(o) << 16 | u16(o + 2); }
  void put16(size_t o, uint32_t v) {
    d[o] = static_cast<uint8_t>(v >> 8);
    d[o + 1] = static_cast<uint8_t>(v);
  }
  // Returns where a table starts, counted from the start of the file even inside a collection, or
  // 0 if the face lacks it. No table can start at 0, since the header is there.
  size_t table(const char* tag) const {
    // A collection holds the offset of its first face at byte 12; a plain font's directory starts
    // at byte 0. The table count is at byte 4 of the face, and records of 16 bytes follow from
    // byte 12, each with its table's offset at byte 8.
    const size_t face = u32(0) == 0x74746366 ? u32(12) : 0;
    for (size_t i = 0, n = u16(face + 4); i < n; ++i) {
      const size_t rec = face + 12 + 16 * i;
      if (std::equal(tag, tag + 4, d.begin() + static_cast<long>(rec))) return u32(rec + 8);
    }
    return 0;
  }
  bool shortLoca() const { return u16(table("head") + 50) == 0; }
  size_t locaEntry(int index) const {
    return table("loca") + (shortLoca() ? 2u : 4u) * static_cast<size_t>(index);
  }
  // Short loca entries hold half the offset, so an entry of 256 means byte 512 of the glyf table,
  // while long entries hold the offset itself.
  size_t glyphStart(int index) const {
    return table("glyf") + (shortLoca() ? 2 * u16(locaEntry(index)) : u32(locaEntry(index)));
  }
  // The glyph's outline becomes empty (the next glyph takes over its bytes).
  void blank(int index) {
    // A glyph's length is the next entry minus its own. With entries 100 and 160, copying the
    // first over the second makes both 100, which leaves this glyph no bytes.
    const size_t a = locaEntry(index), b = locaEntry(index + 1);
    std::copy_n(d.begin() + static_cast<long>(a), shortLoca() ? 2 : 4, d.begin() + static_cast<long>(b));
  }
};

class FontAtlasTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so the tests below can rely on
  // path_ being set.
  void SetUp() override {
    FontLookup found = findCjkFont("");
    if (!found) GTEST_SKIP() << found.error;
    path_ = found.path;
  }
  // Throws because the ASSERT macros cannot be used in a function that returns a value; the
  // exception fails the calling test with the loader's message.
  FontAtlas load(float pixelHeight = 32, int atlasSize = 1024) {
    std::string error;
    auto atlas = FontAtlas::load(path_, pixelHeight, &error, atlasSize);
    if (!atlas) throw std::runtime_error(error);
    return std::move(*atlas);
  }
  std::string path_;
};

long coverage(const FontAtlas& a, const Glyph& g) {
  return coverage(a, g.x, g.y, g.w, g.h);
}

TEST_F(FontAtlasTest, RasterisesChineseCharacters) {
  FontAtlas atlas = load();
  // Cleared so that the check after the loop can only be met by the glyphs drawn in between.
  atlas.clearDirty();
  for (char32_t c : std::u32string(U"关卡")) {
    Glyph g = atlas.glyph(c);
    EXPECT_NE(g.index, 0) << "the font lacks U+" << std::hex << static_cast<int>(c);
    EXPECT_GT(g.advance, 16);
    ASSERT_GT(g.w, 0);
    ASSERT_GT(g.h, 0);
    EXPECT_LE(g.x + g.w, atlas.size());
    EXPECT_LE(g.y + g.h, atlas.size());
    // Asks for an average of a tenth of full coverage: a 30 by 30 glyph must sum to more than
    // 22950. That tells real strokes from a few stray pixels.
    EXPECT_GT(coverage(atlas, g), 255L * g.w * g.h / 10);
  }
  EXPECT_TRUE(atlas.dirty());

  TextLayout l = atlas.layout("\xe5\x85\xb3\xe5\x8d\xa1", 32);  // 关卡
  ASSERT_EQ(l.quads.size(), 2u);
  EXPECT_LT(l.quads[0].x1, l.quads[1].x1);
  for (const GlyphQuad& q : l.quads) {
    EXPECT_GT(coverage(atlas, q), 0);
    EXPECT_GE(q.y0, 0);  // below the text's top edge
    EXPECT_LE(q.y1, l.height + 1);
  }
}

TEST_F(FontAtlasTest, MissingAndMalformedCharactersStillDrawSomething) {
  FontAtlas atlas = load();
  Glyph missing = atlas.glyph(U'\U0010FFFD');  // private use: no font has it
  EXPECT_EQ(missing.index, 0);
  ASSERT_GT(missing.w * missing.h, 0);
  EXPECT_GT(coverage(atlas, missing), 0);
  EXPECT_GT(missing.advance, 0);

  // The bytes ff and fe give one replacement each, and the cut-off pair e5 85 gives one together,
  // hence three quads.
  TextLayout l = atlas.layout("\xff\xfe\xe5\x85", 32);
  ASSERT_EQ(l.quads.size(), 3u);
  for (const GlyphQuad& q : l.quads) EXPECT_GT(coverage(atlas, q), 0);
}

TEST_F(FontAtlasTest, WidthGrowsWithTheStringAndScalesWithHeight) {
  FontAtlas atlas = load();
  const char* strings[] = {"",
                           "i",
                           "i\xe5\x85\xb3",
                           "i\xe5\x85\xb3 ",
                           "i\xe5\x85\xb3 \xe5\x8d\xa1",
                           "i\xe5\x85\xb3 \xe5\x8d\xa1 OK"};
  // Starts below zero so that the empty string, whose width may be 0, still passes the strict
  // comparison.
  float last = -1;
  for (const char* s : strings) {
    TextLayout l = atlas.layout(s, 32);
    EXPECT_GT(l.width, last) << s;
    // Measuring without rasterising agrees with laying out.
    EXPECT_FLOAT_EQ(atlas.measure(s, 32), l.width) << s;
    EXPECT_NEAR(atlas.measure(s, 16), l.width / 2, 1e-3) << s;
    last = l.width;
  }
  TextLayout two = atlas.layout("\xe5\x85\xb3\xe5\x8d\xa1\n\xe5\x85\xb3", 32);
  EXPECT_FLOAT_EQ(two.width, atlas.measure("\xe5\x85\xb3\xe5\x8d\xa1", 32));
  EXPECT_FLOAT_EQ(two.height, 2 * atlas.lineHeight(32));
  ASSERT_EQ(two.quads.size(), 3u);
  // Y grows downwards, so the second line's glyph has to begin below the bottom of the first
  // line's, give or take a pixel.
  EXPECT_GT(two.quads[2].y0, two.quads[0].y1 - 1);

  // Kerning counts in both (wqy kerns "AV"; a font that does not still has to add up).
  EXPECT_NEAR(atlas.layout("AV", 32).width,
              atlas.measure("A", 32) + atlas.measure("V", 32) + atlas.kern('A', 'V'), 1e-3);
  EXPECT_FLOAT_EQ(atlas.measure("AV", 32), atlas.layout("AV", 32).width);
}

TEST_F(FontAtlasTest, GlyphsDoNotOverlapAndAFullAtlasStartsOver) {
  FontAtlas atlas = load(16, 64);  // a dozen glyphs fill it
  std::vector<Glyph> placed;
  char32_t c = U'\u4E00';  // CJK ideographs, one after another
  // Runs until the first wipe raises the generation. The glyph that caused it is not recorded, as
  // its position belongs to the new atlas and could coincide with one from the old.
  while (atlas.generation() == 0) {
    Glyph g = atlas.glyph(c++);
    if (atlas.generation() == 0 && g.w > 0) placed.push_back(g);
  }
  ASSERT_GT(placed.size(), 4u);
  for (size_t i = 0; i < placed.size(); ++i) {
    const Glyph& a = placed[i];
    // Glyphs keep clear of the atlas edges too: with a side of 64, x + w is at most 63, so the
    // last column used is 62.
    EXPECT_TRUE(a.x >= 1 && a.y >= 1 && a.x + a.w < atlas.size() && a.y + a.h < atlas.size());
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Glyph& b = placed[j];
      bool apart =
          a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;  // a blank texel between
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  // The glyph that did not fit went into the fresh atlas; the old ones are gone from it.
  Glyph fresh = atlas.glyph(c - 1);
  // The loop had already stepped c past the glyph that forced the wipe, so c - 1 names it. Its
  // coverage equals that of the whole atlas, so nothing older was left behind.
  EXPECT_GT(coverage(atlas, fresh), 0);
  EXPECT_EQ(coverage(atlas, 0, 0, atlas.size(), atlas.size()), coverage(atlas, fresh));

  // A string laid out across a wipe comes back with uvs of the atlas as it now is.
  while (atlas.generation() == 1) atlas.glyph(c++);
  // After the second wipe the atlas holds the one glyph that caused it. If 12 fitted the first
  // time, this adds 10 more and makes 11, leaving too little room for the four characters below.
  // Writing fill + 2 on the left avoids an unsigned subtraction that could wrap.
  for (size_t fill = 0; fill + 2 < placed.size(); ++fill) atlas.glyph(c++);
  const uint64_t before = atlas.generation();
  TextLayout l = atlas.layout("\xe5\x85\xb3\xe5\x8d\xa1\xe4\xbb\xbb\xe5\x8a\xa1", 16);  // 关卡任务
  ASSERT_EQ(l.quads.size(), 4u);
  EXPECT_GT(atlas.generation(), before) << "the string should not have fit into the nearly full atlas";
  EXPECT_EQ(l.generation, atlas.generation());
  for (const GlyphQuad& q : l.quads) EXPECT_GT(coverage(atlas, q), 0);
}

TEST_F(FontAtlasTest, BadFontBytesAreRefused) {
  const std::vector<uint8_t> font = readBytes(path_);
  ASSERT_GT(font.size(), 100000u);
  auto cut = [&](size_t n) {
    return std::vector<uint8_t>(font.begin(), font.begin() + static_cast<long>(n));
  };
  // Sixteen bytes are just enough to hold the first face's offset, and byte 12 is its highest, so
  // the offset becomes at least 0x7F000000.
  std::vector<uint8_t> collectionPastEnd = cut(16);
  collectionPastEnd[12] = 0x7F;  // first face's offset far beyond the file
  std::vector<uint8_t> noise(4096);
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  // The directory claims 65535 tables, which would take about a megabyte, in a file of 16 bytes.
  std::vector<uint8_t> hugeDirectory = {0, 1, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 'c', 'm', 'a', 'p'};
  const std::vector<std::vector<uint8_t>> bad = {{},
                                                 {'t', 'e', 'x', 't'},
                                                 noise,
                                                 collectionPastEnd,
                                                 hugeDirectory,
                                                 cut(64),
                                                 cut(font.size() / 10),
                                                 cut(font.size() / 2)};
  for (size_t i = 0; i < bad.size(); ++i) {
    std::string error;
    EXPECT_FALSE(FontAtlas::fromBytes(bad[i], 32, &error)) << i;
    EXPECT_FALSE(error.empty()) << i;
  }
  std::string error;
  // The font is intact here and only the height of 0 is refused.
  EXPECT_FALSE(FontAtlas::fromBytes(font, 0, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(FontAtlas::load("/nonexistent/font.ttc", 32, &error));
  EXPECT_NE(error.find("/nonexistent/font.ttc"), std::string::npos) << error;
}

TEST_F(FontAtlasTest, BlankNotdefAndDamagedOutlinesDrawABox) {
  FontBytes font{readBytes(path_)};
  if (!font.table("glyf")) GTEST_SKIP() << "not a TrueType-outline font";
  std::string error;
  // The edits below need the glyph's number to find its outline, and the checks need it to see
  // that the character still maps to the same glyph.
  const int guan = load().glyph(U'关').index;
  ASSERT_GT(guan, 0);

  FontBytes noNotdef = font;
  noNotdef.blank(0);
  auto blank = FontAtlas::fromBytes(noNotdef.d, 32, &error);
  ASSERT_TRUE(blank) << error;
  Glyph missing = blank->glyph(U'\U0010FFFD');
  EXPECT_EQ(missing.index, 0);
  EXPECT_GT(coverage(*blank, missing), 0);
  EXPECT_GT(missing.advance, 0);

  // Outlines whose insides point past themselves, or a component that is the glyph itself.
  const size_t at = font.glyphStart(guan);
  // With a single contour the first two edits would hit the same field, so at least two are
  // required.
  const uint32_t contours = font.u16(at);
  ASSERT_GT(contours, 1u);
  auto damage = [&](auto edit) {
    FontBytes f = font;
    edit(f);
    return f;
  };
  // The contour count is the glyph's first field, and the contours' end points start at byte 10.
  // The edits in turn raise the last end point to 65534, raise the first one to 65520, and claim
  // 32767 contours. The fourth makes the glyph a composite that contains itself.
  const std::vector<FontBytes> damaged = {
      damage([&](FontBytes& f) { f.put16(at + 10 + 2 * (contours - 1), 0xFFFE); }),
      damage([&](FontBytes& f) { f.put16(at + 10, 0xFFF0); }),
      damage([&](FontBytes& f) { f.put16(at, 0x7FFF); }),
      damage([&](FontBytes& f) {
        // Read as a signed number this is -1, which marks a glyph built from components in place
        // of contours.
        f.put16(at, 0xFFFF);
        f.put16(at + 10, 0x0022);  // another component follows; offsets as bytes
        // Following this component leads back to the same glyph, so drawing it without a limit
        // would never end.
        f.put16(at + 12, static_cast<uint32_t>(guan));
      }),
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    auto atlas = FontAtlas::fromBytes(damaged[i].d, 32, &error);
    ASSERT_TRUE(atlas) << i << ": " << error;
    Glyph g = atlas->glyph(U'关');
    EXPECT_EQ(g.index, guan) << i;
    EXPECT_GT(coverage(*atlas, g), 0) << i;
    // One damaged outline must not cost the line its other character: both still get a quad.
    EXPECT_EQ(atlas->layout("\xe5\x85\xb3\xe5\x8d\xa1", 32).quads.size(), 2u) << i;
  }
}

}  // namespace
}  // namespace pm::test

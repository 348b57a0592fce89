#include "platform/net/image_decode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/image_decoder.h"
#include "support/pictures.h"

namespace pm::test {
namespace {

using ::testing::HasSubstr;

std::span<const uint8_t> asBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(HttpImageDecode, PngKeepsItsOwnSizeAndPixelsRowsTopToBottom) {
  DecodedImage rgba = decodeImage(asBytes(pngBytes(3, 2)), "icon");
  ASSERT_TRUE(rgba.texture) << rgba.error;
  EXPECT_EQ(rgba.texture->name, "icon");
  EXPECT_EQ(rgba.texture->width, 3);
  EXPECT_EQ(rgba.texture->height, 2);
  EXPECT_EQ(rgba.texture->rgba, pattern(3, 2, 4));

  // A grey picture comes out as RGBA too: grey in every colour, fully opaque.
  DecodedImage grey = decodeImage(asBytes(pngBytes(2, 2, 1)), "grey");
  ASSERT_TRUE(grey.texture) << grey.error;
  std::vector<uint8_t> g = pattern(2, 2, 1);
  ASSERT_EQ(grey.texture->rgba.size(), 16u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(grey.texture->rgba[i * 4 + 0], g[i]);
    EXPECT_EQ(grey.texture->rgba[i * 4 + 2], g[i]);
    EXPECT_EQ(grey.texture->rgba[i * 4 + 3], 255);
  }
}

TEST(HttpImageDecode, JpegKeepsItsOwnSize) {
  DecodedImage d = decodeImage(asBytes(jpegBytes(40, 24, 200, 30, 90)), "photo");
  ASSERT_TRUE(d.texture) << d.error;
  EXPECT_EQ(d.texture->width, 40);
  EXPECT_EQ(d.texture->height, 24);
  ASSERT_EQ(d.texture->rgba.size(), 40u * 24u * 4u);
  EXPECT_NEAR(d.texture->rgba[0], 200, 6);
  EXPECT_NEAR(d.texture->rgba[1], 30, 6);
  EXPECT_NEAR(d.texture->rgba[2], 90, 6);
  EXPECT_EQ(d.texture->rgba[3], 255);
}

TEST(HttpImageDecode, AnythingButAWholePngOrJpegWithinTheSizeIsRefusedWithAReason) {
  std::string png = pngBytes(16, 16);
  struct Case {
    const char* name;
    std::string bytes;
    int maxSide;
    std::string reason;
  };
  // The first data chunk claims 0x34b14343 bytes in a file of a few hundred.
  std::string hugeChunk = png;
  const size_t idat = hugeChunk.find("IDAT") - 4;
  hugeChunk.replace(idat, 4, std::string("\x34\xb1\x43\x43", 4));
  const std::vector<Case> cases = {
      {"nothing", "", 4096, "not a PNG or JPEG"},
      {"text", "<html>not found</html>", 4096, "not a PNG or JPEG"},
      {"another format", bmpBytes(4, 4), 4096, "not a PNG or JPEG"},
      {"cut short", png.substr(0, png.size() / 2), 4096, "damaged picture"},
      {"signature only", png.substr(0, 8), 4096, "damaged picture"},
      {"a chunk longer than the file", hugeChunk, 4096, "a chunk runs past the end"},
      {"wider than allowed", pngBytes(65, 1), 64, "65x1 is larger than 64x64"},
      {"taller than allowed", pngBytes(1, 65), 64, "1x65 is larger than 64x64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage d = decodeImage(asBytes(c.bytes), "icon", c.maxSide);
    EXPECT_FALSE(d.texture);
    EXPECT_THAT(d.error, HasSubstr(c.reason));
  }
  // The limit itself is allowed.
  EXPECT_TRUE(decodeImage(asBytes(pngBytes(64, 64)), "icon", 64).texture);
}

TEST(HttpImageDecode, APictureThatWouldUnpackPastItsBudgetIsRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  const std::vector<Case> cases = {
      // Within the side limit, but 64 MiB of pixels.
      {"a large header", zlibBombPng(4096, 4096, 1 << 16), "needs 64 MiB, over the 16 MiB"},
      // A 64 x 64 header over a stream of 32 MiB: a few hundred kilobytes of file.
      {"a stream past its picture", zlibBombPng(64, 64, size_t{32} << 20),
       "inflates beyond the picture's size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage d = decodeImage(asBytes(c.bytes), "icon");
    EXPECT_FALSE(d.texture);
    EXPECT_THAT(d.error, HasSubstr(c.reason));
  }
  // The same stream, as long as the picture needs, decodes: the bound is not what refused it.
  DecodedImage exact = decodeImage(asBytes(zlibBombPng(64, 64, 64 * (1 + 64 * 4))), "icon");
  ASSERT_TRUE(exact.texture) << exact.error;
  EXPECT_EQ(exact.texture->rgba, std::vector<uint8_t>(64 * 64 * 4, 0));
  // A picture whose decoded RGBA fits the budget decodes, whatever its samples take before: a row's
  // filter byte, or 16 bits a sample.
  for (char depth : {8, 16}) {
    SCOPED_TRACE(int{depth});
    const size_t raw = 64 * (1 + 64 * 4 * (depth / 8));
    DecodedImage fits = decodeImage(asBytes(zlibBombPng(64, 64, raw, depth)), "icon", 4096, 64 * 64 * 4);
    EXPECT_TRUE(fits.texture) << fits.error;
  }
  // A budget a caller sets for itself holds too.
  EXPECT_THAT(decodeImage(asBytes(pngBytes(64, 64)), "icon", 4096, 64 * 64 * 4 - 1).error,
              HasSubstr("over the"));
}

TEST(HttpImageDecode, TheDecoderWorksOffTheMainThreadAndAnswersInOrder) {
  Engine engine;  // headless: a frame waits for pending pictures, so the frame a result arrives in is fixed
  ImageDecoder& decoder = engine.extension<ImageDecoder>();
  Pending<DecodedImage> icon = decoder.decode(pngBytes(32, 16), "icon");
  Pending<DecodedImage> bomb = decoder.decode(zlibBombPng(64, 64, size_t{8} << 20), "bomb");
  EXPECT_FALSE(icon.done()) << "the asking frame goes on";
  EXPECT_EQ(decoder.inFlight(), 2u);
  engine.runFrame();
  ASSERT_TRUE(icon.done() && bomb.done());
  EXPECT_EQ(icon.await_resume().texture->width, 32);
  EXPECT_THAT(bomb.await_resume().error, HasSubstr("inflates beyond"));
  EXPECT_EQ(decoder.inFlight(), 0u);
  // An engine that ends with a picture still being decoded waits for the worker, and nothing leaks.
  decoder.decode(pngBytes(512, 512), "late");
}

}  // namespace
}  // namespace pm::test

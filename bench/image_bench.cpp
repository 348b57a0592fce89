// What a promotion icon costs: decoding a real 512 x 512 icon, refusing a zlib bomb that stb
// alone would inflate to 256 MiB, and a windowed frame while a large picture is being decoded
// (the frame must not wait for the worker).
#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/image_decoder.h"

namespace pm {
namespace {

std::string png(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + i / 4096);
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data,
                            int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
                         &out, w, h, 4, px.data(), w * 4);
  return out;
}

std::span<const uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A 2048 x 2048 RGBA header (16 MiB, within the budget) over a stream of 256 MiB of zeros, made
// of fixed-Huffman matches of 258 bytes at distance 1.
std::string zlibBomb() {
  std::string bits;
  uint32_t acc = 0;
  int used = 0;
  auto put = [&](uint32_t code, int length) {  // a Huffman code, most significant bit first
    for (int i = length - 1; i >= 0; --i) {
      acc |= ((code >> i) & 1u) << used;
      if (++used == 8) {
        bits += static_cast<char>(acc);
        acc = 0;
        used = 0;
      }
    }
  };
  put(1, 1);  // the last block (a one-bit field reads the same either way)
  put(2, 2);  // fixed codes: the field's value 1, written lowest bit first
  put(0x30, 8);
  for (size_t made = 1; made + 258 <= (size_t{256} << 20); made += 258) {
    put(0xc5, 8);
    put(0, 5);
  }
  put(0, 7);
  if (used) bits += static_cast<char>(acc);
  const std::string stream = std::string("\x78\x01", 2) + bits + std::string(4, '\0');
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const char* type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + std::string(4, '\0');
  };
  const std::string ihdr = be32(2048) + be32(2048) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", stream) +
         chunk("IEND", "");
}

void BM_DecodeIcon512(benchmark::State& state) {
  const std::string icon = png(512, 512);
  for (auto _ : state) benchmark::DoNotOptimize(decodeImage(bytes(icon), "icon"));
  state.counters["file_kB"] = static_cast<double>(icon.size()) / 1024;
}
BENCHMARK(BM_DecodeIcon512)->Unit(benchmark::kMillisecond);

void BM_RefuseZlibBomb(benchmark::State& state) {
  const std::string bomb = zlibBomb();
  for (auto _ : state) {
    DecodedImage d = decodeImage(bytes(bomb), "icon");
    if (d.texture) state.SkipWithError("the bomb was decoded");
  }
  state.counters["file_kB"] = static_cast<double>(bomb.size()) / 1024;
}
BENCHMARK(BM_RefuseZlibBomb)->Unit(benchmark::kMillisecond);

// Windowed frames (not headless) while the worker decodes 2048 x 2048 pictures one after another.
void BM_WindowedFrameWhileDecoding(benchmark::State& state) {
  EngineConfig config;
  config.headless = false;
  Engine engine(config);
  ImageDecoder& decoder = engine.extension<ImageDecoder>();
  const std::string picture = png(2048, 2048);
  for (auto _ : state) {
    if (decoder.inFlight() == 0) decoder.decode(picture, "big");
    engine.runFrame();
  }
}
BENCHMARK(BM_WindowedFrameWhileDecoding)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();

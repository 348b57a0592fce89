// What a promotion icon costs: decoding a real 512 x 512 icon, refusing a zlib bomb that stb
// alone would inflate to 256 MiB, and a windowed frame while a large picture is being decoded
// (the frame must not wait for the worker).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/image_decoder.h"
#include "support/pictures.h"

namespace pm {
namespace {

// Pixels that vary the way a real icon's do, so the file is not a trivial one to inflate.
std::string png(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + i / 4096);
  return test::pngOf(px, w, h, 4);
}

std::span<const uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A 2048 x 2048 RGBA header (16 MiB, within the budget) over a stream of 256 MiB of zeros.
std::string zlibBomb() {
  return test::zlibBombPng(2048, 2048, size_t{256} << 20);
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

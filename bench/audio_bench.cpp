// What the sound thread spends: one device buffer (1024 frames, about 23 ms) of a busy mission
// mix, and the main thread's snapshot of a scene with many components.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/engine_note.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"

namespace pm {
namespace {

class Prop : public Component {
  PM_COMPONENT(Prop)
};
PM_DEFINE_COMPONENT(Prop, ::pm::Component, [](auto&) {})

// The player's car (engine note, siren), music, the city bed, and `shots` spatial gunshots and
// explosions around (looping, so they keep sounding), in a scene of `others` silent components.
struct Busy {
  Engine engine;
  AudioMixer mixer;
  Busy(int shots, int others) {
    engine.createObject("Camera").addComponent<AudioListener>();
    GameObject& car = engine.createObject("Car");
    car.setPosition({0, 0, 6});
    car.addComponent<EngineNote>().rpm = 4000;
    loop(car, "Siren2", 5.0);
    loop(engine.createObject("Music"), "MissionMusic", 15.0);
    loop(engine.createObject("CityAmbience"), "CityAmbience", 12.0);
    for (int i = 0; i < shots; ++i) {
      GameObject& g = engine.createObject("Shot");
      g.setPosition({static_cast<float>(i % 7) * 5 - 15, 0, static_cast<float>(i) * 3});
      loop(g, i % 2 ? "GunShot" : "Explosion", i % 2 ? 0.3 : 1.5);
    }
    for (int i = 0; i < others; ++i) engine.createObject("Prop").addComponent<Prop>();
    engine.runFrame(1.0 / 60);
    mixer.update(engine);
  }
  static void loop(GameObject& g, const char* clip, double length) {
    AudioSource& s = g.addComponent<AudioSource>();
    s.clip = AudioClip::create(clip, length);
    s.loop = true;
    s.spatial = true;
    s.Play();
  }
};

void BM_MixOneDeviceBuffer(benchmark::State& state) {
  Busy busy(static_cast<int>(state.range(0)), 0);
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    busy.mixer.mix(out.data(), 1024, 2);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = static_cast<double>(state.range(0) + 4);
  // Real time the buffer lasts against the time spent making it.
  state.counters["x_realtime"] =
      benchmark::Counter(1024.0 / kAudioRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixOneDeviceBuffer)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_SnapshotAfterAFrame(benchmark::State& state) {
  Busy busy(16, static_cast<int>(state.range(0)));
  for (auto _ : state) busy.mixer.update(busy.engine);
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SnapshotAfterAFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Generating a clip happens on the main thread the first time a scene plays it: the longest ones
// are the tunes, made while their scene loads.
void BM_SynthesizeClip(benchmark::State& state, const char* clip, double length) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize(clip, length));
}
BENCHMARK_CAPTURE(BM_SynthesizeClip, menu_music, "MenuMusic", 19.2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, mission_music, "MissionMusic", 15.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, explosion, "Explosion", 1.5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();

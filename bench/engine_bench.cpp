// Engine costs that the frame budget rests on: per-frame dispatch against a plain loop of virtual
// calls, a frame with many pending deferred calls of which few are due, and finds by tag.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace pm {
namespace {

constexpr int kComponents = 10000;

class Idle : public Component {
  PM_COMPONENT(Idle)
 public:
  void Update() override { benchmark::ClobberMemory(); }
};
PM_DEFINE_COMPONENT(Idle, ::pm::Component, [](auto&) {})

// Re-schedules itself one period ahead, so the number pending stays constant.
class Again : public Component {
  PM_COMPONENT(Again)
 public:
  double period = 1;
  void Fire() { Invoke("Fire", period); }
};
PM_DEFINE_COMPONENT(Again, ::pm::Component, [](auto& c) { c.op("Fire", &Again::Fire); })

void BM_FrameWithIdleComponents(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.createObject("Obj").addComponent<Idle>();
  engine.runFrame();
  for (auto _ : state) engine.runFrame();
  state.counters["components"] = kComponents;
}
BENCHMARK(BM_FrameWithIdleComponents)->Unit(benchmark::kMicrosecond);

// The same component objects, stepped by a bare loop of virtual calls. The attribute keeps the
// compiler from guessing the one override in this file, so the call is as indirect as the engine's.
__attribute__((noinline, optimize("no-devirtualize-speculatively"))) void stepAll(
    const std::vector<Component*>& components) {
  for (Component* c : components) c->Update();
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.createObject("Obj").addComponent<Idle>();
  std::vector<Component*> components = engine.allComponents();
  for (auto _ : state) stepAll(components);
  state.counters["components"] = kComponents;
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// `pending` deferred calls, ten of which fall due in every frame.
void BM_FrameWithPendingCalls(benchmark::State& state) {
  const int pending = static_cast<int>(state.range(0));
  Engine engine;
  Again& again = engine.createObject("Again").addComponent<Again>();
  again.period = (pending / 10) / 60.0;
  for (int i = 0; i < pending; ++i) again.Invoke("Fire", (1 + i / 10) / 60.0 - 1e-4);
  engine.runFrame();
  for (auto _ : state) engine.runFrame();
  state.counters["pending"] = static_cast<double>(engine.scheduler().pending());
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(0)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindByTag(benchmark::State& state) {
  Engine engine;
  engine.registerTag("LevelL");
  for (int i = 0; i < state.range(0); ++i) engine.createObject("Filler");
  engine.createObject("Timer").setTag("LevelL");
  for (auto _ : state) benchmark::DoNotOptimize(engine.findWithTag("LevelL"));
}
BENCHMARK(BM_FindByTag)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();

#include "platform/render/eye_view.h"

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

namespace pm {

namespace {

// Where this frame is seen from, looked up once a frame for everything that asks.
struct EyeOfTheFrame : EngineExtension {
  explicit EyeOfTheFrame(Engine&) {}
  uint64_t frame = ~uint64_t{0};
  bool camera = false;
  Vec3 eye, ahead;
};

constexpr float kAlwaysNear = 25, kFarthest = 150;
constexpr float kConeCos = 0.42f;  // 65 degrees off the view's axis

}  // namespace

bool inEyesView(Engine& engine, Vec3 at, float radius) {
  auto& view = engine.extension<EyeOfTheFrame>();
  if (view.frame != engine.frameCount()) {
    view.frame = engine.frameCount();
    const Camera* cam = frameCamera(engine);
    view.camera = cam != nullptr;
    if (cam) {
      view.eye = cam->gameObject().position();
      view.ahead = cam->gameObject().forward();
    }
  }
  if (!view.camera) return true;
  const Vec3 to = at - view.eye;
  const float d = to.length();
  if (d < kAlwaysNear) return true;
  if (d > kFarthest) return false;
  return dot(to, view.ahead) > kConeCos * d - radius;
}

}  // namespace pm

#include "platform/render/draw_batches.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace pm {

namespace {

// A transform that mirrors turns the mesh's winding over: such a shape is drawn with both faces.
bool mirrors(const Mat4& m) {
  float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
              m[8] * (m[1] * m[6] - m[2] * m[5]);
  return det <= 0;
}

struct Key {
  MeshShape shape;
  bool coarse;
  bool tiny;
  int share;
  Surface surface;
  const Texture* texture;
  std::vector<size_t> lights;
  bool cull;
  auto tie() const { return std::tie(shape, coarse, tiny, share, surface, texture, lights, cull); }
  bool operator<(const Key& o) const { return tie() < o.tie(); }
  bool operator==(const Key& o) const { return tie() == o.tie(); }
};

Key keyOf(const DrawItem& item, bool alwaysCoarse) {
  MeshCut cut = meshCut(item, alwaysCoarse);
  const Texture* t = item.material.mainTexture.get();
  // A glow shows its colour as it is: no texture, no lights.
  const bool glow = item.material.surface == Surface::Glow;
  return {cut.shape,
          cut.coarse,
          cut.tiny,
          cut.capsuleShare,
          item.material.surface,
          glow || !drawableTexture(t) ? nullptr : t,
          glow ? std::vector<size_t>{} : item.lights,
          !mirrors(item.world)};
}

DrawBatch batchOf(const Key& k) {
  DrawBatch b;
  b.mesh = {k.shape, k.coarse, k.tiny, k.share};
  b.surface = k.surface;
  b.texture = k.texture;
  b.lights = k.lights;
  b.cull = k.cull;
  return b;
}

}  // namespace

int distanceBand(float distance) {
  int band = 0;
  for (float edge = kNearBand; distance >= edge && band < 4; edge *= 2) ++band;
  return band;
}

bool drawableTexture(const Texture* t) {
  return t && t->width > 0 && t->height > 0 &&
         t->rgba.size() >= static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4;
}

// A capsule's caps take their radius from its width, so its mesh depends on how tall it is for that
// width. As wide as tall or wider, it is a ball.
int capsuleShare(Vec3 size) {
  const float radius = 0.5f * std::min(std::abs(size.x), std::abs(size.z));
  const float height = std::abs(size.y);
  if (height <= 2 * radius || height <= 0) return 0;
  return std::clamp(static_cast<int>(std::lround(64 * radius / height)), 1, 31);
}

MeshCut meshCut(const DrawItem& item, bool alwaysCoarse) {
  MeshCut c;
  c.shape = item.mesh;
  if (item.mesh == MeshShape::Box || item.mesh == MeshShape::None) return c;
  c.tiny = item.pixels < kTinyPixels;
  c.coarse = alwaysCoarse || item.rough || c.tiny || item.pixels < kCoarsePixels;
  if (item.mesh == MeshShape::Capsule) {
    c.capsuleShare = capsuleShare(item.size);
    if (c.capsuleShare == 0) c.shape = MeshShape::Sphere;
  }
  return c;
}

std::vector<DrawBatch> batchScene(const DrawList& list, bool alwaysCoarse) {
  const Vec3 eye = list.camera.eye;
  std::vector<std::pair<float, size_t>> solid, clear;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& it = list.items[i];
    if (it.occluded || it.mesh == MeshShape::None || it.material.color.a <= 0) continue;
    if (alwaysCoarse && it.scenery) continue;  // low detail
    if (it.pixels < kSpeckPixels) continue;
    if (it.material.color.a < 1) {
      Vec3 at{it.world[12], it.world[13], it.world[14]};
      clear.emplace_back((at - eye).length(), i);
    } else {
      solid.emplace_back(distanceToBox(it.world, eye), i);
    }
  }
  std::stable_sort(solid.begin(), solid.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DrawBatch> out;
  // A run holds one distance band of its kind, so that a far wall is not drawn with the near cars
  // and shaded where the nearer buildings hide it.
  std::map<std::pair<int, Key>, size_t> runs;
  for (const auto& [distance, i] : solid) {
    Key k = keyOf(list.items[i], alwaysCoarse);
    auto [at, added] = runs.try_emplace({distanceBand(distance), k}, out.size());
    if (added) out.push_back(batchOf(k));
    out[at->second].items.push_back(i);
  }
  // Runs are already in order of their nearest item; the street goes under everything else.
  std::stable_partition(out.begin(), out.end(),
                        [](const DrawBatch& b) { return b.surface != Surface::Street; });

  std::stable_sort(clear.begin(), clear.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::optional<Key> last;
  for (const auto& [distance, i] : clear) {
    Key k = keyOf(list.items[i], alwaysCoarse);
    if (!last || !(*last == k)) {
      out.push_back(batchOf(k));
      out.back().blended = true;
      last = std::move(k);
    }
    out.back().items.push_back(i);
  }
  return out;
}

std::vector<DrawBatch> batchShadowCasters(const DrawList& list) {
  if (!list.sun.shadows) return {};
  return batchShadowCasters(list, list.sun.casters);
}

std::vector<DrawBatch> batchShadowCasters(const DrawList& list, const std::vector<size_t>& casters) {
  std::vector<DrawBatch> out;
  for (size_t i : casters) {
    const DrawItem& it = list.items[i];
    MeshCut cut{it.mesh, it.mesh != MeshShape::Box, false, 0};
    // Capsules cast as their bounding ball's mesh stretched: close enough for a shadow.
    if (it.mesh == MeshShape::Capsule) cut.shape = MeshShape::Sphere;
    if (cut.shape == MeshShape::None) continue;
    const bool cull = !mirrors(it.world);
    auto run = std::find_if(out.begin(), out.end(),
                            [&](const DrawBatch& b) { return b.mesh == cut && b.cull == cull; });
    if (run == out.end()) {
      out.emplace_back();
      out.back().mesh = cut;
      out.back().cull = cull;
      run = out.end() - 1;
    }
    run->items.push_back(i);
  }
  return out;
}

}  // namespace pm

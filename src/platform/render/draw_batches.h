// Groups a frame's draw items into runs that one instanced draw submits: the same mesh (shape and
// how finely it is cut), surface, texture, lights and face culling. Anything that repeats (city
// blocks, cars, people, props) costs one call per run instead of one per object. Decided without
// GL, so the grouping and the drawing order are testable headless.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/draw_list.h"

namespace pm {

// Which cut of a shape's mesh an item needs. Capsules take one mesh per `capsuleShare` (their caps'
// radius in 64ths of the height; 0: as wide as tall, drawn as a ball).
struct MeshCut {
  MeshShape shape = MeshShape::None;
  bool coarse = false;  // few facets: small on screen, or low detail
  bool tiny = false;    // the fewest facets: a few pixels across (always coarse too)
  int capsuleShare = 0;
  friend bool operator==(const MeshCut&, const MeshCut&) = default;
};

// On-screen area under which round shapes go coarse: a few pixels across they show no more facets
// than a coarse mesh has, and the software rasteriser pays for every vertex.
inline constexpr float kCoarsePixels = 48 * 48;
// Under this a round shape is a handful of pixels, which five or six facets round fill alike.
inline constexpr float kTinyPixels = 16 * 16;
// Under this an item covers less than a 2x2 block of pixels: it is left out of the scene pass.
inline constexpr float kSpeckPixels = 4;

MeshCut meshCut(const DrawItem& item, bool alwaysCoarse);
int capsuleShare(Vec3 size);

struct DrawBatch {
  MeshCut mesh;
  Surface surface = Surface::Plain;
  const Texture* texture = nullptr;  // a drawable main texture, or none
  std::vector<size_t> lights;        // into DrawList::lights, as the items have them
  bool cull = false;          // back faces culled: every shape is closed, unless its transform mirrors it
  bool blended = false;       // see-through: drawn after the solid runs, without depth writes
  std::vector<size_t> items;  // into DrawList::items, in drawing order
};

// The solid runs first: nearest run first and its items nearest first, a run no wider than one
// distance band, so that hidden fragments fail the depth test before they are shaded; the street,
// which lies under everything, last of them.
// Then the see-through items, farthest first, with neighbours of one kind merged into one run.
// Occluded, wholly transparent and speck-sized items are left out. `alwaysCoarse` (low detail):
// every round shape coarse, and scenery left out.
std::vector<DrawBatch> batchScene(const DrawList& list, bool alwaysCoarse);

// The sun's shadow casters by mesh and culling alone (a depth pass needs no colour): coarse round
// shapes, capsules as their bounding ball. Empty when the list has no shadow pass.
std::vector<DrawBatch> batchShadowCasters(const DrawList& list);
// The same for some of them (indices into the list's items).
std::vector<DrawBatch> batchShadowCasters(const DrawList& list, const std::vector<size_t>& casters);

// Bands of distance from the eye, each twice as deep as the one before: 0 under kNearBand metres,
// up to 4 from 8 times that on.
inline constexpr float kNearBand = 16;
int distanceBand(float distance);

// Whether a texture has all its pixels; anything else is drawn in the material's colour alone.
bool drawableTexture(const Texture* t);

}  // namespace pm

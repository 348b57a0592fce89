/*
 * Generates the four unit shapes as indexed triangles. Each function walks its surface and hands
 * corners in threes to a Builder, which merges equal ones; take() then drops collapsed triangles
 * and gives up the mesh. Box and cylinder corners carry their face's normal and the mesh is marked
 * flat, while sphere and capsule corners carry the normal of the curved surface at that point, so
 * neighbouring triangles can share them.
 */
#include "platform/render/unit_meshes.h"

#include <array>
#include <cmath>
#include <map>

#include "platform/engine/math.h"

namespace pm {

namespace {

// Collects triangles corner by corner; corners equal in every attribute become one vertex, so
// that the rasteriser shades a vertex the triangles share once.
class Builder {
 public:
  void corner(Vec3 p, Vec3 n, float u, float v) {
    const std::array<float, kUnitMeshFloats> key{p.x, p.y, p.z, n.x, n.y, n.z, u, v};
    // The vertex count before the insertion is the new vertex's index; for a known key try_emplace
    // keeps the old one. Indices have 16 bits, so a mesh must stay within 65536 distinct vertices.
    auto [at, added] = seen_.try_emplace(key, static_cast<uint16_t>(mesh_.vertices.size() / kUnitMeshFloats));
    if (added) mesh_.vertices.insert(mesh_.vertices.end(), key.begin(), key.end());
    mesh_.indices.push_back(at->second);
  }
  // Without the slivers at a ball's poles, whose corners meet in one point: nothing to draw, but
  // each would still cost the rasteriser a triangle set-up.
  UnitMesh take() {
    std::vector<uint16_t> kept;
    auto at = [&](uint16_t i) { return &mesh_.vertices[static_cast<size_t>(i) * kUnitMeshFloats]; };
    auto same = [&](uint16_t a, uint16_t b) {
      const float *p = at(a), *q = at(b);
      // Compares positions only: a pole's corners differ in texture u, so they are separate
      // vertices lying at one point.
      return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 1e-5f;
    };
    for (size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
      const uint16_t a = mesh_.indices[t], b = mesh_.indices[t + 1], c = mesh_.indices[t + 2];
      if (same(a, b) || same(b, c) || same(a, c)) continue;
      kept.insert(kept.end(), {a, b, c});
    }
    // Only indices are dropped. Vertices no triangle uses any more stay in place, since removing
    // them would shift the ones the kept indices name.
    mesh_.indices = std::move(kept);
    return std::move(mesh_);
  }

 private:
  UnitMesh mesh_;
  std::map<std::array<float, kUnitMeshFloats>, uint16_t> seen_;
};

constexpr float kTau = 6.2831853f;

}  // namespace

UnitMesh unitBox() {
  Builder b;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      // Taking the other two axes in cyclic order makes t1 x t2 point along the positive axis on
      // each pass; for y they are z and x.
      Vec3 n = axes[a] * s, t1 = axes[(a + 1) % 3], t2 = axes[(a + 2) % 3];
      Vec3 c = n * 0.5f;
      Vec3 p[4] = {c - t1 * 0.5f - t2 * 0.5f, c + t1 * 0.5f - t2 * 0.5f, c + t1 * 0.5f + t2 * 0.5f,
                   c - t1 * 0.5f + t2 * 0.5f};
      const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      // t1 and t2 stay the same on both sides of an axis, so the negative face takes its corners
      // in reverse to wind the same way seen from outside.
      for (int i : s > 0 ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 2, 1, 0, 3, 2}) {
        b.corner(p[i], n, uv[i][0], uv[i][1]);
      }
    }
  UnitMesh m = b.take();
  m.flatFaces = true;
  return m;
}

UnitMesh unitCylinder(int seg) {
  Builder b;
  for (int i = 0; i < seg; ++i) {
    float a0 = kTau * static_cast<float>(i) / static_cast<float>(seg);
    float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(seg);
    Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    Vec3 b0 = d0 * 0.5f + Vec3{0, -0.5f, 0}, b1 = d1 * 0.5f + Vec3{0, -0.5f, 0};
    Vec3 t0 = b0 + Vec3{0, 1, 0}, t1 = b1 + Vec3{0, 1, 0};
    // One normal midway between the facet's two edges, used by both its triangles. It needs seg of
    // at least 3: with 2, d0 and d1 are opposite and cancel out.
    Vec3 n = (d0 + d1).normalized();
    float u0 = static_cast<float>(i) / static_cast<float>(seg),
          u1 = static_cast<float>(i + 1) / static_cast<float>(seg);
    b.corner(b0, n, u0, 1);
    b.corner(t1, n, u1, 0);
    b.corner(b1, n, u1, 1);
    b.corner(b0, n, u0, 1);
    b.corner(t0, n, u0, 0);
    b.corner(t1, n, u1, 0);
    // Maps the rim from -1..1 to 0..1 of the texture: the direction x 1, z 0 lands at (1, 0.5).
    auto cap = [](Vec3 d) { return std::array<float, 2>{0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z}; };
    auto c0 = cap(d0), c1 = cap(d1);
    b.corner({0, 0.5f, 0}, Vec3::up(), 0.5f, 0.5f);
    b.corner(t1, Vec3::up(), c1[0], c1[1]);
    b.corner(t0, Vec3::up(), c0[0], c0[1]);
    b.corner({0, -0.5f, 0}, -Vec3::up(), 0.5f, 0.5f);
    b.corner(b0, -Vec3::up(), c0[0], c0[1]);
    b.corner(b1, -Vec3::up(), c1[0], c1[1]);
  }
  UnitMesh m = b.take();
  m.flatFaces = true;
  return m;
}

UnitMesh unitSphere(int rings, int seg) {
  Builder b;
  // A point on a sphere of radius 1, from the top pole at r 0 to the bottom one at r == rings; it
  // serves as the normal as it is and as the position once halved.
  auto at = [&](int r, int s) {
    float th = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    float ph = kTau * static_cast<float>(s) / static_cast<float>(seg);
    return Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      Vec3 q[4] = {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)};
      const int rs[4][2] = {{r, s}, {r + 1, s}, {r + 1, s + 1}, {r, s + 1}};
      // In the top ring corners 0 and 3 meet at the pole, so the second triangle collapses; in the
      // bottom ring 1 and 2 meet and the first does. take() removes both kinds.
      for (int i : {0, 2, 1, 0, 3, 2}) {
        b.corner(q[i] * 0.5f, q[i], static_cast<float>(rs[i][1]) / static_cast<float>(seg),
                 static_cast<float>(rs[i][0]) / static_cast<float>(rings));
      }
    }
  return b.take();
}

UnitMesh unitCapsule(float cap, int rings, int seg) {
  Builder b;
  const float half = 0.5f - cap;  // where the caps meet the side
  // An odd count is rounded down, so 9 rings give the same capsule as 8. At least 2 are needed, or
  // th below divides by zero.
  const int capRings = rings / 2;
  auto at = [&](int r, int s, Vec3& normal) {
    // Rings 0..capRings run over the top cap, the rest over the bottom one; the two middle rings
    // sit at the equator of each cap, so the band between them is the side.
    const bool top = r <= capRings;
    // With capRings 4, rings 4 and 5 both get k 4, a quarter turn from the pole, one at +half and
    // one at -half.
    const int k = top ? r : r - 1;
    float th = 3.14159265f * static_cast<float>(k) / static_cast<float>(2 * capRings);
    float ph = kTau * static_cast<float>(s) / static_cast<float>(seg);
    Vec3 d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    // With cap 0.25 the y part is halved; a size twice as tall as wide doubles it back, giving the
    // normal of a round cap.
    normal = {d.x, d.y * 2 * cap, d.z};
    return Vec3{0.5f * d.x, (top ? half : -half) + cap * d.y, 0.5f * d.z};
  };
  const int total = 2 * capRings + 1;
  for (int r = 0; r < total; ++r)
    for (int s = 0; s < seg; ++s) {
      Vec3 n[4];
      Vec3 q[4] = {at(r, s, n[0]), at(r + 1, s, n[1]), at(r + 1, s + 1, n[2]), at(r, s + 1, n[3])};
      const int rs[4][2] = {{r, s}, {r + 1, s}, {r + 1, s + 1}, {r, s + 1}};
      for (int i : {0, 2, 1, 0, 3, 2}) {
        b.corner(q[i], n[i], static_cast<float>(rs[i][1]) / static_cast<float>(seg),
                 static_cast<float>(rs[i][0]) / static_cast<float>(total));
      }
    }
  return b.take();
}

}  // namespace pm

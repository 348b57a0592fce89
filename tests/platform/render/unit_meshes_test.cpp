// The unit shapes' triangles: closed, wound the same way seen from outside, and sharing vertices,
// since back faces of every shape are culled and the rasteriser shades each vertex it is given.
#include "platform/render/unit_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/engine/math.h"

namespace pm::test {
namespace {

struct Case {
  std::string name;
  UnitMesh mesh;
};

std::vector<Case> shapes() {
  return {{"box", unitBox()},
          {"cylinder", unitCylinder(24)},
          {"coarse cylinder", unitCylinder(8)},
          {"sphere", unitSphere(12, 24)},
          {"coarse sphere", unitSphere(5, 8)},
          {"capsule", unitCapsule(0.2f, 12, 24)},
          {"coarse capsule", unitCapsule(0.4f, 6, 8)}};
}

// The cuts for shapes a few pixels across: too few facets to reach every face of the box.
std::vector<Case> tinyShapes() {
  return {{"tiny cylinder", unitCylinder(6)},
          {"tiny sphere", unitSphere(3, 6)},
          {"tiny capsule", unitCapsule(0.3f, 2, 6)}};
}

Vec3 position(const UnitMesh& m, uint16_t i) {
  const float* v = &m.vertices[static_cast<size_t>(i) * kUnitMeshFloats];
  return {v[0], v[1], v[2]};
}

Vec3 normal(const UnitMesh& m, uint16_t i) {
  const float* v = &m.vertices[static_cast<size_t>(i) * kUnitMeshFloats + 3];
  return {v[0], v[1], v[2]};
}

using Key = std::tuple<long, long, long>;
Key keyOf(Vec3 p) {
  return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

TEST(UnitMeshes, EveryTriangleFacesOutwardAndEveryEdgeIsShared) {
  std::vector<Case> all = shapes(), tiny = tinyShapes();
  all.insert(all.end(), tiny.begin(), tiny.end());
  for (const Case& c : all) {
    const UnitMesh& m = c.mesh;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    ASSERT_EQ(m.vertices.size() % kUnitMeshFloats, 0u) << c.name;
    const size_t vertices = m.vertices.size() / kUnitMeshFloats;
    // Directed edges by position: in a closed mesh of one winding each is matched by its reverse.
    std::map<std::pair<Key, Key>, int> edges;
    size_t faces = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const uint16_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
      for (uint16_t k : i) ASSERT_LT(k, vertices) << c.name;
      const Vec3 a = position(m, i[0]), b = position(m, i[1]), d = position(m, i[2]);
      const Vec3 face = cross(b - a, d - a);
      EXPECT_GT(face.length(), 1e-6f) << c.name << ": a sliver of no area, triangle " << t / 3;
      ++faces;
      const Vec3 centre = (a + b + d) * (1.0f / 3);
      // Convex and round the origin: outward is away from it, as the box's faces are.
      EXPECT_GT(dot(face, centre), 0) << c.name << " triangle " << t / 3;
      for (uint16_t k : i) EXPECT_GT(dot(face, normal(m, k)), 0) << c.name << " normal of " << t / 3;
      for (int e = 0; e < 3; ++e) {
        Key from = keyOf(position(m, i[e])), to = keyOf(position(m, i[(e + 1) % 3]));
        ++edges[{from, to}];
      }
    }
    EXPECT_GT(faces, 0u) << c.name;
    for (const auto& [edge, count] : edges) {
      if (edge.first == edge.second) continue;
      auto back = edges.find({edge.second, edge.first});
      EXPECT_TRUE(back != edges.end() && back->second == count) << c.name << ": an edge without its twin";
    }
  }
}

TEST(UnitMeshes, CornersEqualInEveryAttributeAreOneVertex) {
  // The box's 36 corners are 24 vertices (each face has its own normal); a smooth ball shares
  // each inner vertex among six corners.
  EXPECT_EQ(unitBox().vertices.size() / kUnitMeshFloats, 24u);
  EXPECT_EQ(unitBox().indices.size(), 36u);
  const UnitMesh ball = unitSphere(12, 24);
  EXPECT_EQ(ball.indices.size(), (12u * 24 - 2 * 24) * 6 + 2 * 24 * 3)
      << "one triangle per facet at the poles";
  EXPECT_EQ(ball.vertices.size() / kUnitMeshFloats, 13u * 25);
}

// The scene shader takes a flat mesh's normal from one corner of each triangle.
TEST(UnitMeshes, FlatMeshesShareTheFaceNormalAtEveryCorner) {
  std::vector<Case> all = shapes(), tiny = tinyShapes();
  all.insert(all.end(), tiny.begin(), tiny.end());
  int flat = 0;
  for (const Case& c : all) {
    if (!c.mesh.flatFaces) continue;
    ++flat;
    const UnitMesh& m = c.mesh;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vec3 a = position(m, m.indices[t]), b = position(m, m.indices[t + 1]),
                 d = position(m, m.indices[t + 2]);
      const Vec3 face = cross(b - a, d - a).normalized();
      for (int k = 0; k < 3; ++k) {
        const Vec3 n = normal(m, m.indices[t + static_cast<size_t>(k)]).normalized();
        EXPECT_GT(dot(face, n), 0.9999f) << c.name << " triangle " << t / 3 << " corner " << k;
      }
    }
  }
  EXPECT_EQ(flat, 4) << "the box and the three cylinders";
  EXPECT_FALSE(unitSphere(12, 24).flatFaces);
  EXPECT_FALSE(unitCapsule(0.2f, 12, 24).flatFaces);
}

TEST(UnitMeshes, ShapesFillTheUnitBox) {
  for (const Case& c : shapes()) {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t v = 0; v < c.mesh.vertices.size(); v += kUnitMeshFloats) {
      const float* p = &c.mesh.vertices[v];
      lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
      hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
    }
    // Inside the box and reaching its faces, but for a coarse ball's facets short of its equator.
    for (float x : {lo.x, lo.y, lo.z}) EXPECT_TRUE(x >= -0.5001f && x <= -0.47f) << c.name << " " << x;
    for (float x : {hi.x, hi.y, hi.z}) EXPECT_TRUE(x <= 0.5001f && x >= 0.47f) << c.name << " " << x;
  }
}

}  // namespace
}  // namespace pm::test

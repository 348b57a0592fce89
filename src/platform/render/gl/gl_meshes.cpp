#include "platform/render/gl/gl_meshes.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace pm {

namespace {

// Position, normal and texture coordinates per vertex.
constexpr int kMeshFloats = 8;
void push(std::vector<float>& v, Vec3 p, Vec3 n, float u, float t) {
  v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, t});
}

// Unit shapes in a 1x1x1 box centred on the origin. Each box face carries the whole texture, a
// cylinder's side wraps it once around, a sphere takes it by longitude and latitude.
std::vector<float> boxMesh() {
  std::vector<float> v;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n = axes[a] * s, t1 = axes[(a + 1) % 3], t2 = axes[(a + 2) % 3];
      Vec3 c = n * 0.5f;
      Vec3 p[4] = {c - t1 * 0.5f - t2 * 0.5f, c + t1 * 0.5f - t2 * 0.5f, c + t1 * 0.5f + t2 * 0.5f,
                   c - t1 * 0.5f + t2 * 0.5f};
      const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      // One winding for every face seen from outside, so back faces can be culled.
      for (int i : s > 0 ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 2, 1, 0, 3, 2}) {
        push(v, p[i], n, uv[i][0], uv[i][1]);
      }
    }
  return v;
}

std::vector<float> cylinderMesh(int seg = 24) {
  std::vector<float> v;
  for (int i = 0; i < seg; ++i) {
    float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(seg);
    float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(seg);
    Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    Vec3 b0 = d0 * 0.5f + Vec3{0, -0.5f, 0}, b1 = d1 * 0.5f + Vec3{0, -0.5f, 0};
    Vec3 t0 = b0 + Vec3{0, 1, 0}, t1 = b1 + Vec3{0, 1, 0};
    Vec3 n = (d0 + d1).normalized();
    float u0 = static_cast<float>(i) / static_cast<float>(seg),
          u1 = static_cast<float>(i + 1) / static_cast<float>(seg);
    push(v, b0, n, u0, 1);
    push(v, b1, n, u1, 1);
    push(v, t1, n, u1, 0);
    push(v, b0, n, u0, 1);
    push(v, t1, n, u1, 0);
    push(v, t0, n, u0, 0);
    auto cap = [](Vec3 d) { return std::array<float, 2>{0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z}; };
    auto c0 = cap(d0), c1 = cap(d1);
    push(v, {0, 0.5f, 0}, Vec3::up(), 0.5f, 0.5f);
    push(v, t0, Vec3::up(), c0[0], c0[1]);
    push(v, t1, Vec3::up(), c1[0], c1[1]);
    push(v, {0, -0.5f, 0}, -Vec3::up(), 0.5f, 0.5f);
    push(v, b1, -Vec3::up(), c1[0], c1[1]);
    push(v, b0, -Vec3::up(), c0[0], c0[1]);
  }
  return v;
}

std::vector<float> sphereMesh(int rings = 12, int seg = 24) {
  std::vector<float> v;
  auto at = [&](int r, int s) {
    float th = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    float ph = 6.2831853f * static_cast<float>(s) / static_cast<float>(seg);
    return Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      Vec3 q[4] = {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)};
      const int rs[4][2] = {{r, s}, {r + 1, s}, {r + 1, s + 1}, {r, s + 1}};
      for (int i : {0, 1, 2, 0, 2, 3}) {
        push(v, q[i] * 0.5f, q[i], static_cast<float>(rs[i][1]) / static_cast<float>(seg),
             static_cast<float>(rs[i][0]) / static_cast<float>(rings));
      }
    }
  return v;
}

// An upright capsule filling the unit box once scaled by its renderer's size: caps of radius
// `cap` (a share of the height, under 0.5) on a side of radius 0.5. The normals are divided by
// that scale ahead, so that the shader's model matrix turns them back into true ones.
std::vector<float> capsuleMesh(float cap, int rings = 12, int seg = 24) {
  std::vector<float> v;
  const float half = 0.5f - cap;  // where the caps meet the side
  const int capRings = rings / 2;
  auto at = [&](int r, int s, Vec3& normal) {
    // Rings 0..capRings run over the top cap, the rest over the bottom one; the two middle rings
    // sit at the equator of each cap, so the band between them is the side.
    const bool top = r <= capRings;
    const int k = top ? r : r - 1;
    float th = 3.14159265f * static_cast<float>(k) / static_cast<float>(2 * capRings);
    float ph = 6.2831853f * static_cast<float>(s) / static_cast<float>(seg);
    Vec3 d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    normal = {d.x, d.y * 2 * cap, d.z};
    return Vec3{0.5f * d.x, (top ? half : -half) + cap * d.y, 0.5f * d.z};
  };
  const int total = 2 * capRings + 1;
  for (int r = 0; r < total; ++r)
    for (int s = 0; s < seg; ++s) {
      Vec3 n[4];
      Vec3 q[4] = {at(r, s, n[0]), at(r + 1, s, n[1]), at(r + 1, s + 1, n[2]), at(r, s + 1, n[3])};
      const int rs[4][2] = {{r, s}, {r + 1, s}, {r + 1, s + 1}, {r, s + 1}};
      for (int i : {0, 1, 2, 0, 2, 3}) {
        push(v, q[i], n[i], static_cast<float>(rs[i][1]) / static_cast<float>(seg),
             static_cast<float>(rs[i][0]) / static_cast<float>(total));
      }
    }
  return v;
}

}  // namespace

void appendInstance(std::vector<float>& out, const Mat4& world, Color c,
                    const std::array<float, 4>& pattern) {
  out.insert(out.end(), world.begin(), world.end());
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
  out.insert(out.end(), pattern.begin(), pattern.end());
}

GlMeshes::GlMeshes() {
  box_ = upload(boxMesh());
  cylinder_ = upload(cylinderMesh());
  sphere_ = upload(sphereMesh());
  coarseCylinder_ = upload(cylinderMesh(8));
  coarseSphere_ = upload(sphereMesh(5, 8));
}

GlMeshes::~GlMeshes() {
  std::vector<GlMesh*> meshes = {&box_, &cylinder_, &sphere_, &coarseCylinder_, &coarseSphere_};
  for (auto& [key, m] : capsules_) meshes.push_back(&m);
  for (GlMesh* m : meshes) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteVertexArrays(1, &m->vao);
  }
}

const GlMesh* GlMeshes::get(const MeshCut& cut) {
  switch (cut.shape) {
    case MeshShape::Box:
      return &box_;
    case MeshShape::Cylinder:
      return cut.coarse ? &coarseCylinder_ : &cylinder_;
    case MeshShape::Sphere:
      return cut.coarse ? &coarseSphere_ : &sphere_;
    case MeshShape::Capsule: {
      if (cut.capsuleShare <= 0) return cut.coarse ? &coarseSphere_ : &sphere_;
      const int share = std::min(cut.capsuleShare, 31), key = cut.coarse ? -share : share;
      auto it = capsules_.find(key);
      if (it == capsules_.end()) {
        const float cap = static_cast<float>(share) / 64;
        it = capsules_.emplace(key, upload(cut.coarse ? capsuleMesh(cap, 6, 8) : capsuleMesh(cap))).first;
      }
      return &it->second;
    }
    case MeshShape::None:
      break;
  }
  return nullptr;
}

GlMesh GlMeshes::upload(const std::vector<float>& data) {
  GlMesh m;
  m.count = static_cast<int>(data.size() / kMeshFloats);
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kMeshFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  for (GLuint slot = 3; slot <= 8; ++slot) {
    glEnableVertexAttribArray(slot);
    glVertexAttribDivisor(slot, 1);
  }
  glBindVertexArray(0);
  return m;
}

void GlMeshes::bind(const GlMesh& mesh, unsigned buffer, size_t first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const size_t base = first * kInstanceFloats * sizeof(float);
  auto at = [&](size_t floats) { return reinterpret_cast<void*>(base + floats * sizeof(float)); };
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride, at(4 * col));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(16));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(20));
}

}  // namespace pm

/*
 * Uploads the unit shapes to the GPU and prepares instanced draws of them. The constructor builds
 * the box and three cuts of cylinder and sphere, while capsules are built in get() when a new
 * proportion is asked for. A caller fills a buffer through appendInstance, picks a mesh with
 * get(), aims its instance slots at the buffer with bind(), then calls draw(), which relies on
 * bind() having left the vertex array bound.
 */
#include "platform/render/gl/gl_meshes.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace pm {

namespace {
// A round shape's cut for its size on screen.
const GlMesh* round(const MeshCut& cut, const GlMesh& fine, const GlMesh& coarse, const GlMesh& tiny) {
  return cut.tiny ? &tiny : cut.coarse ? &coarse : &fine;
}
}  // namespace

// The order of the three parts must match the offsets in bind(): matrix at float 0, colour at 16,
// pattern at 20.
void appendInstance(std::vector<float>& out, const Mat4& world, Color c,
                    const std::array<float, 4>& pattern) {
  out.insert(out.end(), world.begin(), world.end());
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
  out.insert(out.end(), pattern.begin(), pattern.end());
}

GlMeshes::GlMeshes() {
  box_ = upload(unitBox());
  cylinder_ = upload(unitCylinder(24));
  sphere_ = upload(unitSphere(12, 24));
  coarseCylinder_ = upload(unitCylinder(8));
  coarseSphere_ = upload(unitSphere(5, 8));
  tinyCylinder_ = upload(unitCylinder(6));
  tinySphere_ = upload(unitSphere(3, 6));
}

GlMeshes::~GlMeshes() {
  std::vector<GlMesh*> meshes = {&box_,          &cylinder_,     &sphere_,    &coarseCylinder_,
                                 &coarseSphere_, &tinyCylinder_, &tinySphere_};
  for (auto& [key, m] : capsules_) meshes.push_back(&m);
  for (GlMesh* m : meshes) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ebo);
    glDeleteVertexArrays(1, &m->vao);
  }
}

const GlMesh* GlMeshes::get(const MeshCut& cut) {
  switch (cut.shape) {
    case MeshShape::Box:
      return &box_;
    case MeshShape::Cylinder:
      return round(cut, cylinder_, coarseCylinder_, tinyCylinder_);
    case MeshShape::Sphere:
      return round(cut, sphere_, coarseSphere_, tinySphere_);
    case MeshShape::Capsule: {
      // Without a cap share the capsule is drawn as a sphere.
      if (cut.capsuleShare <= 0) return round(cut, sphere_, coarseSphere_, tinySphere_);
      // The cap stays below half the height: 31 / 64 is about 0.48.
      const int share = std::min(cut.capsuleShare, 31);
      // The three cuts use ranges that do not meet: 1 to 31 fine, -1 to -31 coarse, -65 to -95
      // tiny.
      const int key = cut.tiny ? -share - 64 : cut.coarse ? -share : share;
      auto it = capsules_.find(key);
      if (it == capsules_.end()) {
        const float cap = static_cast<float>(share) / 64;
        const int rings = cut.tiny ? 2 : cut.coarse ? 6 : 12, segments = cut.tiny ? 6 : cut.coarse ? 8 : 24;
        it = capsules_.emplace(key, upload(unitCapsule(cap, rings, segments))).first;
      }
      // Map entries do not move when others are added, so the pointer stays valid for the object's
      // life.
      return &it->second;
    }
    case MeshShape::None:
      break;
  }
  return nullptr;
}

GlMesh GlMeshes::upload(const UnitMesh& mesh) {
  GlMesh m;
  m.indices = static_cast<int>(mesh.indices.size());
  m.vertices = static_cast<int>(mesh.vertices.size() / kUnitMeshFloats);
  m.flatFaces = mesh.flatFaces;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the bound vertex array, so draw() need not bind it
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = kUnitMeshFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Divisor 1 advances these slots once per instance. Their pointers are set later by bind(),
  // which must run before a draw.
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
  // Offsets are in bytes from the buffer's start: with 24 floats per instance, instance 2 begins
  // at byte 192 and its colour at 256.
  auto at = [&](size_t floats) { return reinterpret_cast<void*>(base + floats * sizeof(float)); };
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride, at(4 * col));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(16));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(20));
}

size_t GlMeshes::draw(const GlMesh& mesh, size_t instances) {
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances));
  return static_cast<size_t>(mesh.vertices) * instances;
}

}  // namespace pm

/*
 * Keeps GPU copies of meshes, keyed by the mesh's address, with a weak pointer to tell whether
 * that mesh is still the same one. Get uploads on first use or after a version change, and Collect
 * drops entries whose mesh has died. The GL calls, including those in the destructor, need the
 * context that owns the buffers to be current.
 */
#include "render/mesh_cache.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/graphics/mesh.h"

namespace bs {
namespace {

// Position 3, normal 3, colour 4 and uv 2; the sizes in Upload must add up to this.
constexpr int kFloatsPerVertex = 12;

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

// The mesh must not be null. The returned reference holds until its entry is erased, by Collect or
// by a later Get that finds the address reused; adding other meshes does not move it.
const GpuMesh& MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  auto it = entries_.find(mesh.get());
  if (it != entries_.end() && it->second.mesh.lock() != mesh) {
    // Another mesh now lives where a freed one was.
    Free(it->second.gpu);
    // The stale entry has to go first, as emplace would not replace an existing key.
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    Entry entry;
    entry.mesh = mesh;
    Upload(*mesh, entry.gpu);
    // Copying the entry copies plain GL names; GpuMesh has no destructor, so the local one going
    // away frees nothing.
    it = entries_.emplace(mesh.get(), entry).first;
  } else if (it->second.gpu.version != mesh->version()) {
    Upload(*mesh, it->second.gpu);
  }
  return it->second.gpu;
}

void MeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& colors = mesh.colors();
  const auto& uv = mesh.uv();
  std::vector<float> data(positions.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    float* v = &data[i * kFloatsPerVertex];
    // A normal, colour or uv list whose length differs from the positions is ignored as a whole,
    // in favour of up, white or zero.
    Vec3 n = normals.size() == positions.size() ? normals[i] : Vec3::up();
    Color c = colors.size() == positions.size() ? colors[i] : Color::white();
    Vec2 t = uv.size() == positions.size() ? uv[i] : Vec2{};
    float values[kFloatsPerVertex] = {positions[i].x,
                                      positions[i].y,
                                      positions[i].z,
                                      n.x,
                                      n.y,
                                      n.z,
                                      c.r,
                                      c.g,
                                      c.b,
                                      c.a,
                                      t.x,
                                      t.y};
    std::copy(values, values + kFloatsPerVertex, v);
  }
  // The names are made once; a new version refills the same buffers.
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound at this point and unbound before
  // other code binds an index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  const auto& indices = mesh.triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const int sizes[4] = {3, 3, 4, 2};
  std::size_t offset = 0;
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // Offsets run 0, 3, 6 and 10 floats, or 0, 12, 24 and 40 bytes in a stride of 48.
    glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[attribute]);
  }
  glBindVertexArray(0);
  gpu.index_count = static_cast<int>(indices.size());
  // Recorded so that Get skips the upload until the mesh's version changes again.
  gpu.version = mesh.version();
}

void MeshCache::Free(GpuMesh& gpu) {
  // A zero vao means nothing was uploaded. Resetting the struct afterwards makes a second Free do
  // nothing.
  if (gpu.vao == 0) return;
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vbo);
  glDeleteBuffers(1, &gpu.ibo);
  gpu = GpuMesh{};
}

}  // namespace bs

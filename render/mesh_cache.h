#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace bs {

class Mesh;

// A mesh's vertex arrays on the GPU: position, normal, colour, uv interleaved (attribute
// locations 0 to 3) and 32-bit indices.
struct GpuMesh {
  unsigned int vao = 0;
  unsigned int vbo = 0;
  unsigned int ibo = 0;
  int index_count = 0;
  std::uint64_t version = 0;
};

// Uploads each shared mesh once and again only when its version changes; meshes that are
// gone are freed by Collect.
class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& Get(const std::shared_ptr<Mesh>& mesh);
  // Frees the GPU copies of meshes nobody holds any more.
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    GpuMesh gpu;
  };
  static void Upload(const Mesh& mesh, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);

  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace bs

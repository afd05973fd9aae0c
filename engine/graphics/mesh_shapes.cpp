/*
 * Builds simple shapes by computing points, normals and texture coordinates from a few sizes. Each
 * shape function fills a Builder of its own, joins the vertices by index and ends with Finish,
 * which moves the arrays into a new mesh. Vertices are repeated where one point needs several
 * normals or texture coordinates: box edges, cap rims and the seam where a full turn closes.
 * Segment, ring and cell counts that are too small are raised to a minimum.
 */
#include "engine/graphics/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/mathf.h"

namespace bs::MeshShapes {
namespace {

// Collects vertex attributes, then hands them to a new mesh.
struct Builder {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> triangles;

  std::uint32_t Add(Vec3 position, Vec3 normal, Vec2 texture) {
    vertices.push_back(position);
    normals.push_back(normal);
    uv.push_back(texture);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // a, b, c clockwise seen from the front. Triangles pinched to a line (at a pole or a cone's
  // tip) are left out.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Positions are compared, not indices, because the vertices of a pole or tip have different
    // indices but share one point.
    if (vertices[a] == vertices[b] || vertices[b] == vertices[c] || vertices[a] == vertices[c]) {
      return;
    }
    triangles.insert(triangles.end(), {a, b, c});
  }
  // A quad whose corners run clockwise seen from the front.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // The triangles share the diagonal a-c and are tested separately, so a quad with two equal
    // neighbouring corners still gives one triangle.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Empties the builder, so it comes last. Vertices go in first since the mesh checks the other
  // arrays against their count; Add pushes to all three arrays, so the lengths match.
  MeshHandle Finish(const char* name, Color color) {
    auto mesh = std::make_shared<Mesh>(name);
    std::size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetColors(std::vector<Color>(count, color));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

}  // namespace

MeshHandle Box(Vec3 size, Color color) {
  Builder b;
  Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes u (right) and v (up) seen from outside, so that
  // corners -u-v, -u+v, +u+v, +u-v run clockwise.
  struct Face {
    Vec3 normal, u, v;
  };
  const Face faces[] = {
      {Vec3::forward(), Vec3::left(), Vec3::up()},  {Vec3::back(), Vec3::right(), Vec3::up()},
      {Vec3::right(), Vec3::forward(), Vec3::up()}, {Vec3::left(), Vec3::back(), Vec3::up()},
      {Vec3::up(), Vec3::right(), Vec3::forward()}, {Vec3::down(), Vec3::right(), Vec3::back()},
  };
  for (const Face& f : faces) {
    // For size (2, 4, 6), h is (1, 2, 3): the right face has its centre at (1, 0, 0), u (0, 0, 3)
    // and v (0, 2, 0), so its first corner is (1, -2, -3).
    Vec3 c = Vec3::Scale(f.normal, h);
    Vec3 u = Vec3::Scale(f.u, h);
    Vec3 v = Vec3::Scale(f.v, h);
    std::uint32_t i0 = b.Add(c - u - v, f.normal, {0, 0});
    std::uint32_t i1 = b.Add(c - u + v, f.normal, {0, 1});
    std::uint32_t i2 = b.Add(c + u + v, f.normal, {1, 1});
    std::uint32_t i3 = b.Add(c + u - v, f.normal, {1, 0});
    b.Quad(i0, i1, i2, i3);
  }
  return b.Finish("Box", color);
}

MeshHandle Sphere(float radius, int segments, int rings, Color color) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float polar = Mathf::kPI * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's place with u = 1 instead of 0, so the texture does
    // not run backwards across the closing strip. 16 segments and 8 rings add 17 * 9 = 153
    // vertices.
    for (int s = 0; s <= segments; ++s) {
      float azimuth = 2.0f * Mathf::kPI * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar),
             std::sin(polar) * std::cos(azimuth)};
      b.Add(n * radius, n,
            {static_cast<float>(s) / static_cast<float>(segments),
             1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  // In the top row sin(0) puts every vertex on the pole, so Triangle drops one half of each quad
  // there.
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // Row r is above row r + 1; seen from outside, azimuth grows to the left.
      b.Quad(at(r + 1, s + 1), at(r, s + 1), at(r, s), at(r + 1, s));
    }
  }
  return b.Finish("Sphere", color);
}

MeshHandle Cylinder(float bottom_radius, float top_radius, float height, int segments,
                    Color color) {
  segments = std::max(segments, 3);
  Builder b;
  float half = height * 0.5f;
  // Upward tilt of the side's normal; a height of 0 divides by 1 instead. Radii 2 and 1 over
  // height 4 give 0.25: at azimuth 0 the normal (0, 0.25, 1) is square to the side line (0, 4,
  // -1).
  float slope = (bottom_radius - top_radius) / (height != 0.0f ? height : 1.0f);
  for (int s = 0; s <= segments; ++s) {
    float azimuth = 2.0f * Mathf::kPI * static_cast<float>(s) / static_cast<float>(segments);
    Vec3 out{std::sin(azimuth), 0.0f, std::cos(azimuth)};
    Vec3 n = Vec3{out.x, slope, out.z}.normalized();
    float u = static_cast<float>(s) / static_cast<float>(segments);
    b.Add(out * bottom_radius + Vec3{0, -half, 0}, n, {u, 0});
    b.Add(out * top_radius + Vec3{0, half, 0}, n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    // Bottom and top vertices alternate, so column s starts at 2s: for s = 3 the quad is 8, 9, 7,
    // 6.
    auto i = static_cast<std::uint32_t>(s * 2);
    b.Quad(i + 2, i + 3, i + 1, i);
  }
  // Caps: fans around their centres.
  for (int cap = 0; cap < 2; ++cap) {
    bool top = cap == 1;
    float y = top ? half : -half;
    float radius = top ? top_radius : bottom_radius;
    if (radius <= 0.0f) continue;
    Vec3 n = top ? Vec3::up() : Vec3::down();
    std::uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = centre + 1;
    for (int s = 0; s <= segments; ++s) {
      float azimuth = 2.0f * Mathf::kPI * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 out{std::sin(azimuth), 0.0f, std::cos(azimuth)};
      b.Add(out * radius + Vec3{0, y, 0}, n, {0.5f + out.x * 0.5f, 0.5f + out.z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
      auto a = first + static_cast<std::uint32_t>(s);
      // Azimuth turns from +Z to +X, clockwise from above but anticlockwise from below, so the
      // bottom fan swaps its rim vertices.
      if (top) {
        b.Triangle(centre, a, a + 1);
      } else {
        b.Triangle(centre, a + 1, a);
      }
    }
  }
  return b.Finish("Cylinder", color);
}

MeshHandle PlaneGrid(float size_x, float size_z, int cells_x, int cells_z, Color color) {
  cells_x = std::max(cells_x, 1);
  cells_z = std::max(cells_z, 1);
  Builder b;
  for (int z = 0; z <= cells_z; ++z) {
    for (int x = 0; x <= cells_x; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(cells_x);
      float v = static_cast<float>(z) / static_cast<float>(cells_z);
      b.Add({(u - 0.5f) * size_x, 0.0f, (v - 0.5f) * size_z}, Vec3::up(), {u, v});
    }
  }
  // Rows of cells_x + 1 vertices follow one another: with 4 cells across, x = 1, z = 2 is vertex 2
  // * 5 + 1 = 11.
  auto at = [cells_x](int x, int z) { return static_cast<std::uint32_t>(z * (cells_x + 1) + x); };
  for (int z = 0; z < cells_z; ++z) {
    for (int x = 0; x < cells_x; ++x) {
      // Seen from above (+Y) with +Z away: near-left, far-left, far-right, near-right is
      // clockwise.
      b.Quad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
    }
  }
  return b.Finish("PlaneGrid", color);
}

}  // namespace bs::MeshShapes

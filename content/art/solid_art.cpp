#include "content/art/solid_art.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/art/art_material.h"
#include "content/art/facet_builder.h"
#include "engine/core/game_object.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"
#include "engine/random/rng.h"

namespace bs {
namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Color kRockDark = Color::FromBytes(85, 82, 78);
constexpr Color kRockLight = Color::FromBytes(125, 120, 110);
constexpr Color kSand = Color::FromBytes(220, 200, 150);
constexpr Color kGrass = Color::FromBytes(80, 130, 60);
constexpr Color kGrassDark = Color::FromBytes(60, 105, 50);

// A solid of rings stacked from a flat bottom to a peak: ring r holds `around` points. Every
// ring is star-shaped about the vertical axis, so faces turned away from the axis look out.
struct Rings {
  int around = 0;
  std::vector<std::vector<Vec3>> rings;
  Vec3 peak;
};

template <typename ColorOf>
SolidArt Finish(const Rings& solid, const char* name, ColorOf color_of) {
  FacetBuilder b;
  const int n = solid.around;
  const auto& rings = solid.rings;
  Vec3 bottom_centre{0.0f, rings.front().front().y, 0.0f};
  for (int k = 0; k < n; ++k) {
    b.TriangleFacing(bottom_centre, rings.front()[k], rings.front()[(k + 1) % n], Vec3::down(),
                     kRockDark);
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int k = 0; k < n; ++k) {
      Vec3 a = rings[r][k];
      Vec3 bb = rings[r][(k + 1) % n];
      Vec3 c = rings[r + 1][(k + 1) % n];
      Vec3 d = rings[r + 1][k];
      Vec3 centre = (a + bb + c + d) * 0.25f;
      Vec3 face = Vec3::Cross(bb - a, c - a) + Vec3::Cross(c - a, d - a);
      // One winding for the whole quad, so its two halves agree along their shared edge.
      if (Vec3::Dot(face, Vec3{centre.x, 0.0f, centre.z}) < 0.0f) {
        std::swap(a, d);
        std::swap(bb, c);
      }
      // Split along the shorter diagonal so a bent quad stays a fair pair of faces.
      Color color = color_of(static_cast<int>(r), centre);
      if ((a - c).sqrMagnitude() <= (bb - d).sqrMagnitude()) {
        b.Triangle(a, bb, c, color);
        b.Triangle(a, c, d, color);
      } else {
        b.Triangle(a, bb, d, color);
        b.Triangle(bb, c, d, color);
      }
    }
  }
  const auto& top = rings.back();
  for (int k = 0; k < n; ++k) {
    Vec3 centre = (top[k] + top[(k + 1) % n] + solid.peak) / 3.0f;
    b.TriangleFacing(top[k], top[(k + 1) % n], solid.peak, Vec3{centre.x, 1.0f, centre.z},
                     color_of(static_cast<int>(rings.size()) - 1, centre));
  }
  SolidArt art;
  art.mesh = b.Finish(name);
  art.shape = ToTriangleMesh(*art.mesh);
  return art;
}

}  // namespace

std::shared_ptr<const TriangleMesh> ToTriangleMesh(const Mesh& mesh) {
  std::vector<int> indices(mesh.triangles().begin(), mesh.triangles().end());
  return std::make_shared<const TriangleMesh>(mesh.vertices(), indices);
}

SolidArt BuildRock(std::uint32_t seed, float radius, float height) {
  constexpr int kAround = 9;
  Rng rng(seed);
  Rings rock;
  rock.around = kAround;
  // Heights as shares of the rock's height: its foot under the water, then the crags.
  const float levels[] = {-0.35f, 0.0f, 0.45f, 0.8f};
  const float widths[] = {1.1f, 1.0f, 0.75f, 0.4f};
  std::vector<float> jag(kAround);
  for (float& j : jag) j = rng.Range(0.75f, 1.2f);
  for (int r = 0; r < 4; ++r) {
    std::vector<Vec3> ring;
    for (int k = 0; k < kAround; ++k) {
      float angle = (static_cast<float>(k) + rng.Range(-0.25f, 0.25f)) * 2.0f * kPi / kAround;
      float w = radius * widths[r] * jag[k] * rng.Range(0.85f, 1.1f);
      float y = height * levels[r] + (r > 1 ? rng.Range(-0.08f, 0.08f) * height : 0.0f);
      ring.push_back({w * std::sin(angle), y, w * std::cos(angle)});
    }
    rock.rings.push_back(std::move(ring));
  }
  rock.peak = {rng.Range(-0.15f, 0.15f) * radius, height, rng.Range(-0.15f, 0.15f) * radius};
  return Finish(rock, "Rock",
                [](int ring, Vec3) { return ring % 2 == 0 ? kRockDark : kRockLight; });
}

SolidArt BuildIsland(std::uint32_t seed, float radius, float height) {
  constexpr int kAround = 16;
  Rng rng(seed);
  Rings island;
  island.around = kAround;
  // Shares of the radius and of the height: the sea floor shelf, the shore, the beach, slopes,
  // the hill top.
  const float widths[] = {1.15f, 1.0f, 0.85f, 0.6f, 0.35f, 0.15f};
  const float levels[] = {-0.25f, 0.0f, 0.06f, 0.45f, 0.8f, 0.95f};
  std::vector<float> coast(kAround);
  for (float& c : coast) c = rng.Range(0.8f, 1.15f);
  for (int r = 0; r < 6; ++r) {
    std::vector<Vec3> ring;
    for (int k = 0; k < kAround; ++k) {
      float angle = static_cast<float>(k) * 2.0f * kPi / kAround;
      float w = radius * widths[r] * coast[k] * (r >= 3 ? rng.Range(0.85f, 1.15f) : 1.0f);
      float y = height * levels[r] * (r >= 3 ? rng.Range(0.9f, 1.1f) : 1.0f);
      ring.push_back({w * std::sin(angle), y, w * std::cos(angle)});
    }
    island.rings.push_back(std::move(ring));
  }
  island.peak = {rng.Range(-0.05f, 0.05f) * radius, height, rng.Range(-0.05f, 0.05f) * radius};
  return Finish(island, "Island", [](int ring, Vec3 centre) {
    if (ring <= 1) return kSand;
    if (ring >= 4) return kRockLight;
    return centre.x > 0.0f ? kGrass : kGrassDark;
  });
}

MeshCollider* AttachSolidArt(World& world, GameObject& object, const SolidArt& solid) {
  object.AddComponent<MeshFilter>(solid.mesh);
  object.AddComponent<MeshRenderer>()->SetSharedMaterial(VertexColorMaterial(world));
  return object.AddComponent<MeshCollider>(solid.shape);
}

}  // namespace art
}  // namespace bs

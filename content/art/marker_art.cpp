/*
 * Builds the meshes for shots, sea markers and the deck gun's sight in code, with their colours in
 * the vertices. The harpoon is joined from primitive shapes moved into place, while the flat
 * markers and the sight go face by face through a FacetBuilder, which turns each face to a stated
 * side. Only AttachCrosshairArt touches the World: it keeps the sight's material there and puts
 * mesh and material on an object.
 */
#include "content/art/marker_art.h"

#include <cmath>

#include "content/art/facet_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/math/matrix4.h"
#include "engine/math/quat.h"

namespace bs {
namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Color kIron = Color::FromBytes(38, 38, 40);
constexpr Color kShaft = Color::FromBytes(120, 90, 55);
constexpr Color kMarker = Color::FromBytes(255, 210, 60);
constexpr Color kHit = Color::FromBytes(230, 50, 35);
// Markers float a little above the sea so the waves do not swallow them.
constexpr float kLift = 0.05f;
constexpr Color kSight = Color::FromBytes(255, 248, 225);
constexpr Color kSightEdge = Color::FromBytes(15, 20, 28, 200);
// Metres across the sight's ticks: about seven degrees of view where the battle cameras hold
// it, 20 m ahead.
constexpr float kSightSize = 2.4f;

// Held in the World's context, so that the sights of one World share a single material.
struct SightMaterial {
  MaterialHandle material;
};

// A flat band of the ring between two radii, upright, seen from -Z.
void RingBand(FacetBuilder& b, float inner, float outer, Color color) {
  constexpr int kSegments = 32;
  const Vec3 toward_camera = Vec3::back();
  for (int i = 0; i < kSegments; ++i) {
    // Angles start at +Y and grow towards +X. With 32 segments each step is 11.25 degrees, and
    // segment i ends at the angle where i + 1 begins, so the band closes without gaps.
    float a0 = static_cast<float>(i) * 2.0f * kPi / kSegments;
    float a1 = static_cast<float>(i + 1) * 2.0f * kPi / kSegments;
    Vec3 o0{outer * std::sin(a0), outer * std::cos(a0), 0.0f};
    Vec3 o1{outer * std::sin(a1), outer * std::cos(a1), 0.0f};
    Vec3 i0{inner * std::sin(a0), inner * std::cos(a0), 0.0f};
    Vec3 i1{inner * std::sin(a1), inner * std::cos(a1), 0.0f};
    b.QuadFacing(i0, o0, o1, i1, toward_camera, color);
  }
}

// The four ticks, up, right, down and left, from the inner to the outer radius; grow widens
// them on every side (for the outline).
void Ticks(FacetBuilder& b, float inner, float outer, float half_width, float grow, Color color) {
  const Vec3 toward_camera = Vec3::back();
  for (int k = 0; k < 4; ++k) {
    float a = static_cast<float>(k) * 0.5f * kPi;
    // At k = 1 the angle is 90 degrees, so along is +X and across is -Y: across is along turned a
    // quarter clockwise as the camera sees it.
    Vec3 along{std::sin(a), std::cos(a), 0.0f};
    Vec3 across{std::cos(a), -std::sin(a), 0.0f};
    Vec3 from = along * (inner - grow);
    Vec3 to = along * (outer + grow);
    float w = half_width + grow;
    b.QuadFacing(from - across * w, to - across * w, to + across * w, from + across * w,
                 toward_camera, color);
  }
}

}  // namespace

MeshHandle CannonballMesh(float radius) {
  MeshHandle ball = MeshShapes::Sphere(radius, 8, 6, kIron);
  ball->SetName("Cannonball");
  return ball;
}

MeshHandle HarpoonMesh(float length) {
  auto harpoon = std::make_shared<Mesh>("Harpoon");
  // The primitives stand along Y; this turns them to lie along Z.
  const Quat along = Quat::FromToRotation(Vec3::up(), Vec3::forward());
  // For a length of 2 the shaft is 1.6 long with a radius of 0.05, and the head takes the
  // remaining 0.4, centred at 1.8 so that it ends exactly at 2.
  const float shaft = 0.8f * length;
  const float r = 0.025f * length;
  harpoon->Append(*MeshShapes::Cylinder(r, r, shaft, 6, kShaft),
                  Matrix4::TRS({0.0f, 0.0f, 0.5f * shaft}, along, Vec3::one()));
  // A second radius of zero makes the cylinder a cone, three times as wide as the shaft at its
  // base.
  harpoon->Append(*MeshShapes::Cylinder(3.0f * r, 0.0f, length - shaft, 6, kIron),
                  Matrix4::TRS({0.0f, 0.0f, shaft + 0.5f * (length - shaft)}, along, Vec3::one()));
  // Two barbs swept back from the head.
  for (float side : {-1.0f, 1.0f}) {
    // The side's sign mirrors both the offset and the turn, so the barbs stay symmetrical about
    // the shaft.
    harpoon->Append(*MeshShapes::Box({0.6f * r, 0.6f * r, 0.12f * length}, kIron),
                    Matrix4::TRS({side * 2.5f * r, 0.0f, shaft + 0.02f * length},
                                 Quat::Euler(0.0f, side * 25.0f, 0.0f), Vec3::one()));
  }
  return harpoon;
}

MeshHandle HeadingMarkerMesh() {
  FacetBuilder b;
  const Vec3 up = Vec3::up();
  // Shaft from the tail to the head's base, then the head.
  b.QuadFacing({-0.08f, kLift, -0.5f}, {-0.08f, kLift, 0.1f}, {0.08f, kLift, 0.1f},
               {0.08f, kLift, -0.5f}, up, kMarker);
  // The head starts at z = 0.1, where the shaft stops, and its tip at 0.5 makes the arrow one unit
  // long about the origin.
  b.TriangleFacing({-0.25f, kLift, 0.1f}, {0.0f, kLift, 0.5f}, {0.25f, kLift, 0.1f}, up, kMarker);
  return b.Finish("HeadingMarker");
}

MeshHandle HitMarkerMesh() {
  FacetBuilder b;
  constexpr int kSegments = 16;
  const Vec3 up = Vec3::up();
  const float outer = 0.5f;
  const float inner = 0.4f;
  for (int i = 0; i < kSegments; ++i) {
    float a0 = static_cast<float>(i) * 2.0f * kPi / kSegments;
    float a1 = static_cast<float>(i + 1) * 2.0f * kPi / kSegments;
    Vec3 o0{outer * std::sin(a0), kLift, outer * std::cos(a0)};
    Vec3 o1{outer * std::sin(a1), kLift, outer * std::cos(a1)};
    Vec3 i0{inner * std::sin(a0), kLift, inner * std::cos(a0)};
    Vec3 i1{inner * std::sin(a1), kLift, inner * std::cos(a1)};
    b.QuadFacing(i0, o0, o1, i1, up, kHit);
  }
  // Two bars at right angles make the cross. Each reaches 0.3 from the centre, which leaves a gap
  // of about 0.1 to the ring's inner edge.
  for (float turn : {45.0f, 135.0f}) {
    float a = turn * kPi / 180.0f;
    Vec3 along{0.3f * std::sin(a), 0.0f, 0.3f * std::cos(a)};
    Vec3 across{0.04f * std::cos(a), 0.0f, -0.04f * std::sin(a)};
    Vec3 lift{0.0f, kLift, 0.0f};
    b.QuadFacing(lift - along - across, lift + along - across, lift + along + across,
                 lift - along + across, up, kHit);
  }
  return b.Finish("HitMarker");
}

MeshHandle CrosshairMesh() {
  FacetBuilder b;
  constexpr float kRing = 0.3f;
  constexpr float kBand = 0.028f;
  constexpr float kEdge = 0.022f;
  constexpr float kTickInner = 0.18f;
  constexpr float kTickOuter = 0.5f;
  constexpr float kTickHalf = 0.02f;
  // The dark outline first: the sight is drawn in the mesh's order, light over dark.
  RingBand(b, kRing - kBand - kEdge, kRing + kBand + kEdge, kSightEdge);
  // Growing by kEdge puts the dark ticks from 0.158 to 0.522 with a half width of 0.042, against
  // 0.18 to 0.5 and 0.02 for the pale ones, so a rim of 0.022 shows on every side.
  Ticks(b, kTickInner, kTickOuter, kTickHalf, kEdge, kSightEdge);
  // All the faces lie in the plane z = 0, so depth cannot separate them. Both dark shapes come
  // before both pale ones; otherwise the ticks' outline would cut across the pale ring, which
  // spans 0.272 to 0.328.
  RingBand(b, kRing - kBand, kRing + kBand, kSight);
  Ticks(b, kTickInner, kTickOuter, kTickHalf, 0.0f, kSight);
  return b.Finish("Crosshair");
}

GameObject& AttachCrosshairArt(World& world, GameObject& croshair) {
  SightMaterial& sight = world.Context<SightMaterial>();
  if (!sight.material) {
    sight.material = std::make_shared<Material>("Unlit", Color::white());
    sight.material->SetName("Sight");
    // The outline's colour has an alpha of 200, so it needs blending to let the scene show
    // through.
    sight.material->SetTransparent(true);
    sight.material->SetFloat(Material::kOverlay, 1.0f);
  }
  // Each call builds a new mesh and adds a filter and a renderer, so call this once for an object;
  // only the material is shared.
  croshair.AddComponent<MeshFilter>(CrosshairMesh());
  croshair.AddComponent<MeshRenderer>()->SetSharedMaterial(sight.material);
  // This replaces any scale the object had. The mesh is a unit across its ticks, so the factor is
  // the sight's width in metres as long as the parents are unscaled.
  croshair.transform().SetLocalScale(Vec3::one() * kSightSize);
  return croshair;
}

}  // namespace art
}  // namespace bs

/*
 * Builds the floating pieces of a wreck by merging boxes and cylinders into one mesh per piece.
 * Sizes come mostly from the ship's dimensions as fixed shares, so a bigger ship leaves bigger
 * pieces, while its colours go straight into the parts. Each call makes a new mesh, and the plank
 * is a single box that needs no merging.
 */
#include "content/art/wreck_art.h"

#include "engine/graphics/mesh_shapes.h"
#include "engine/math/matrix4.h"
#include "engine/math/quat.h"

namespace bs::art {
namespace {

constexpr float kPlankLength = 1.8f;
constexpr float kPlankWidth = 0.35f;
constexpr float kPlankThickness = 0.1f;

void Add(Mesh& into, const MeshHandle& part, Vec3 at, Quat turn = Quat::Identity()) {
  // Scale stays at one, so a part is turned about its own origin and then moved. The part is
  // dereferenced, so it must not be null.
  into.Append(*part, Matrix4::TRS(at, turn, Vec3::one()));
}

}  // namespace

MeshHandle HullChunkMesh(const ShipDimensions& ship, float share) {
  const float length = ship.length * share;
  const float height = ship.freeboard * 0.8f;
  const float width = ship.beam * 0.65f;
  auto chunk = std::make_shared<Mesh>("HullChunk");
  Add(*chunk, MeshShapes::Box({width, height, length}, ship.hull), Vec3::zero());
  Add(*chunk, MeshShapes::Box({width * 0.95f, 0.15f, length * 0.95f}, ship.deck),
      {0.0f, height * 0.5f, 0.0f});
  // Slightly wider and longer than the hull box, so its faces stand proud instead of lying in the
  // same plane.
  Add(*chunk, MeshShapes::Box({width * 1.03f, 0.25f, length * 1.02f}, ship.trim),
      {0.0f, height * 0.25f, 0.0f});
  // A splintered rib standing out of the break.
  Add(*chunk, MeshShapes::Box({0.2f, height * 0.9f, 0.2f}, ship.trim),
      {width * 0.35f, height * 0.6f, length * 0.5f}, Quat::Euler(20.0f, 0.0f, 15.0f));
  return chunk;
}

MeshHandle MastStumpMesh(const ShipDimensions& ship, bool is_ai) {
  const float height = ship.mast_height * 0.45f;
  auto mast = std::make_shared<Mesh>("MastStump");
  Add(*mast, MeshShapes::Cylinder(0.3f, 0.22f, height, 6, ship.trim), Vec3::zero());
  const float yard = ship.beam * 0.7f;
  Add(*mast, MeshShapes::Box({yard, 0.18f, 0.18f}, ship.trim), {0.0f, height * 0.35f, 0.0f});
  // Before its tilt the sail's top is at 0.1 + 0.225 = 0.325 of the height, just under the yard at
  // 0.35.
  Add(*mast,
      MeshShapes::Box({yard * 0.8f, height * 0.45f, 0.05f}, is_ai ? ship.ai_sail : ship.sail),
      {0.0f, height * 0.1f, 0.15f}, Quat::Euler(0.0f, 0.0f, 8.0f));
  return mast;
}

MeshHandle PlankMesh(const ShipDimensions& ship) {
  return MeshShapes::Box({kPlankWidth, kPlankThickness, kPlankLength}, ship.deck);
}

}  // namespace bs::art

#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace bs {

class GameObject;
class World;

namespace art {

// How a ship carries its canvas, the first thing a captain reads at a distance.
enum class SailKind {
  kSquare,  // wide square sails on yards across the ship
  kLateen,  // triangular sails on long slanted yards
  kJunk,    // tall battened panels
};

// The build of one ship type. Metres; Z to the bow, Y up, the waterline at y = 0, centred on
// the origin. Length, beam and freeboard are those of the ship's hit box, so what a gunner sees
// is what his balls meet.
struct ShipDimensions {
  std::string_view name;
  float length = 0.0f;       // stem to stern at the deck
  float beam = 0.0f;         // widest at the deck
  float freeboard = 0.0f;    // deck above the water
  float draft = 0.0f;        // keel below the water
  float sheer = 0.0f;        // how far bow and stern rise above the deck line
  float bow_taper = 0.0f;    // share of the length over which the hull narrows to the stem
  float stern_width = 0.0f;  // share of the beam left at the transom
  int masts = 0;
  float mast_height = 0.0f;  // main mast above the deck
  SailKind sails = SailKind::kSquare;
  float forecastle = 0.0f;   // height of the raised bow deck; 0 for none
  float sterncastle = 0.0f;  // height of the raised stern deck; 0 for none
  int oars = 0;              // per side, for a galley
  bool bowsprit = false;     // a spar reaching forward over the stem
  Color hull;
  Color trim;  // wale, gun port lids and castle rails
  Color deck;
  Color sail;
  Color ai_sail;  // an AI captain's twin flies this instead
};

// The dark of an open gun port (and of the barrels).
inline constexpr Color kGunPortColor = Color::FromBytes(20, 18, 16);
// The child of a ship root that shows the ship.
inline constexpr std::string_view kShipArtName = "ShipArt";

// The six ship types of the catalogue, in catalogue order.
std::span<const ShipDimensions> ShipDimensionsTable();
// The ship type of a resource name: "nina" and its AI twin "AI_nina" alike; nullptr when unknown.
const ShipDimensions* FindShipDimensions(std::string_view name);
// True for the AI twin's resource name ("AI_" + name).
bool IsAiShipName(std::string_view name);

// Centres of one side's gun ports in ship space, bow to stern, where the broadside's barrels
// stand: half the freeboard up, spread over the middle 60 % of the length.
std::vector<Vec3> GunPortPositions(const ShipDimensions& ship, int broadside_barrels, bool left);

// The hull alone: a closed solid from keel to deck, transom and stem.
MeshHandle BuildHullMesh(const ShipDimensions& ship);

// The whole ship as one low-poly mesh with vertex colours (hull, deck, castles, gun ports,
// masts, yards, sails, flag): broadside_barrels gun ports on each side. The AI twin differs
// only in its sail and flag colour.
MeshHandle BuildShipMesh(const ShipDimensions& ship, int broadside_barrels, bool is_ai);

// A gun barrel along +Z from its breech at the origin.
MeshHandle CannonBarrelMesh(float length);

// Gives a ship root its looks: a "ShipArt" child with MeshFilter and MeshRenderer (mesh shared by
// every ship of that kind, barrel count and side in the World), a barrel mesh on every "Cannon"
// object under the root, and its "LabelPoint" child raised clear above the mastheads. ship_name is
// the resource name ("nina" or "AI_nina"). An unknown name attaches nothing, logs a line and
// returns nullptr.
GameObject* AttachShipArt(World& world, GameObject& ship_root, std::string_view ship_name,
                          int broadside_barrels);

}  // namespace art
}  // namespace bs

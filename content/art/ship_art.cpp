/*
 * Turns a row of ship proportions into one vertex-coloured mesh and hangs it on a game object. A
 * resource name picks a row of kShips; the hull is lofted through cross-sections along its length,
 * castles, gun ports, oars and spars are merged into it, and the sails gather in a separate
 * builder that is merged last. The parts meet the hull because they take its width and deck height
 * from the same curves, WidthFactor and DeckHeight. Finished meshes are kept twice: once for the
 * process, behind a mutex, and as a copy in a World's cache, which its ships share.
 */
#include "content/art/ship_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "content/art/art_material.h"
#include "content/art/facet_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/math/matrix4.h"
#include "engine/math/quat.h"

namespace bs {
namespace art {
namespace {

constexpr std::string_view kAiPrefix = "AI_";
// The ship's child that the captain's label follows, and how far above the mastheads it floats.
constexpr std::string_view kLabelPointName = "LabelPoint";
// A lateen yard ends a tenth of the mast's height above its masthead. On greek_scout's 10 m main
// mast that is 1 m, which leaves the label 1.5 m of air.
constexpr float kLabelClearance = 2.5f;
constexpr float kPi = 3.14159265358979f;

// Sails turn slate grey and the flag red on an AI captain's ship, so a player tells friend from
// machine before reading a label; grey enough to stay clear of black on the shaded side.
constexpr Color kAiSail = Color::FromBytes(120, 124, 135);
constexpr Color kAiFlag = Color::FromBytes(200, 30, 30);
constexpr Color kWood = Color::FromBytes(95, 65, 40);
constexpr Color kBatten = Color::FromBytes(50, 35, 25);

// Names must stay unique: the lookup takes the first match, and both mesh caches use the name, not
// the dimensions, as their key. A freeboard below 2 m would break the limits of the clamp in
// AddGunPorts.
constexpr std::array<ShipDimensions, 6> kShips{{
    // An oared galley: low and long, one big square sail, high curling ends.
    {
        .name = "Etruscan",
        .length = 18.0f,
        .beam = 5.0f,
        .freeboard = 4.0f,
        .draft = 1.2f,
        .sheer = 2.2f,
        .bow_taper = 0.30f,
        .stern_width = 0.30f,
        .masts = 1,
        .mast_height = 11.0f,
        .sails = SailKind::kSquare,
        .forecastle = 0.0f,
        .sterncastle = 0.0f,
        .oars = 6,
        .bowsprit = false,
        .hull = Color::FromBytes(110, 45, 30),
        .trim = Color::FromBytes(205, 160, 60),
        .deck = Color::FromBytes(150, 110, 70),
        .sail = Color::FromBytes(235, 220, 185),
        .ai_sail = kAiSail,
    },
    // A slim white runner under two triangular sails.
    {
        .name = "greek_scout",
        .length = 16.0f,
        .beam = 4.0f,
        .freeboard = 3.5f,
        .draft = 1.0f,
        .sheer = 0.8f,
        .bow_taper = 0.40f,
        .stern_width = 0.20f,
        .masts = 2,
        .mast_height = 10.0f,
        .sails = SailKind::kLateen,
        .forecastle = 0.0f,
        .sterncastle = 0.0f,
        .oars = 0,
        .bowsprit = false,
        .hull = Color::FromBytes(225, 225, 215),
        .trim = Color::FromBytes(30, 60, 140),
        .deck = Color::FromBytes(170, 140, 100),
        .sail = Color::FromBytes(245, 245, 240),
        .ai_sail = kAiSail,
    },
    // A grey two-master with square sails and a raised stern.
    {
        .name = "dying_gull",
        .length = 22.0f,
        .beam = 6.0f,
        .freeboard = 4.5f,
        .draft = 1.5f,
        .sheer = 1.2f,
        .bow_taper = 0.28f,
        .stern_width = 0.55f,
        .masts = 2,
        .mast_height = 14.0f,
        .sails = SailKind::kSquare,
        .forecastle = 0.0f,
        .sterncastle = 1.8f,
        .oars = 0,
        .bowsprit = true,
        .hull = Color::FromBytes(95, 100, 105),
        .trim = Color::FromBytes(235, 235, 235),
        .deck = Color::FromBytes(160, 130, 95),
        .sail = Color::FromBytes(200, 200, 190),
        .ai_sail = kAiSail,
    },
    // Dark hull, wide high stern, three masts of red battened panels.
    {
        .name = "chinese_junk",
        .length = 24.0f,
        .beam = 7.0f,
        .freeboard = 5.0f,
        .draft = 1.6f,
        .sheer = 1.6f,
        .bow_taper = 0.22f,
        .stern_width = 0.70f,
        .masts = 3,
        .mast_height = 16.0f,
        .sails = SailKind::kJunk,
        .forecastle = 0.0f,
        .sterncastle = 2.5f,
        .oars = 0,
        .bowsprit = false,
        .hull = Color::FromBytes(70, 40, 25),
        .trim = Color::FromBytes(220, 180, 40),
        .deck = Color::FromBytes(140, 100, 60),
        .sail = Color::FromBytes(200, 80, 40),
        .ai_sail = kAiSail,
    },
    // A honey-coloured caravel: both castles, two square-rigged masts and a lateen aft.
    {
        .name = "nina",
        .length = 26.0f,
        .beam = 7.5f,
        .freeboard = 5.5f,
        .draft = 1.8f,
        .sheer = 1.4f,
        .bow_taper = 0.30f,
        .stern_width = 0.50f,
        .masts = 3,
        .mast_height = 17.0f,
        .sails = SailKind::kSquare,
        .forecastle = 1.2f,
        .sterncastle = 2.0f,
        .oars = 0,
        .bowsprit = true,
        .hull = Color::FromBytes(175, 125, 70),
        .trim = Color::FromBytes(40, 90, 50),
        .deck = Color::FromBytes(150, 115, 75),
        .sail = Color::FromBytes(240, 235, 220),
        .ai_sail = kAiSail,
    },
    // The great galleon: navy and gold, tall castles, three tiers of canvas.
    {
        .name = "empress",
        .length = 32.0f,
        .beam = 9.0f,
        .freeboard = 6.5f,
        .draft = 2.2f,
        .sheer = 1.8f,
        .bow_taper = 0.28f,
        .stern_width = 0.60f,
        .masts = 3,
        .mast_height = 24.0f,
        .sails = SailKind::kSquare,
        .forecastle = 1.6f,
        .sterncastle = 3.0f,
        .oars = 0,
        .bowsprit = true,
        .hull = Color::FromBytes(35, 35, 60),
        .trim = Color::FromBytes(220, 175, 50),
        .deck = Color::FromBytes(150, 115, 75),
        .sail = Color::FromBytes(250, 245, 225),
        .ai_sail = kAiSail,
    },
}};

// Cross-section of the right half from the keel to the deck edge: x as a share of the half
// beam, y as a share of the freeboard (above the water) or of the draft (below).
constexpr std::array<Vec2, 7> kProfile{{
    {0.0f, -1.0f},
    {0.55f, -0.85f},
    {0.9f, -0.4f},
    {1.0f, 0.0f},
    {1.0f, 0.45f},
    {0.97f, 0.8f},
    {0.94f, 1.0f},
}};
// Bands along the length, so the hull has 17 rings; on an 18 m ship they stand 1.125 m apart.
constexpr int kStations = 16;
// Both sides share the keel point, so seven profile points make 13 ring points, not 14.
constexpr int kRing = 2 * static_cast<int>(kProfile.size()) - 1;

Color Darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// Share of the beam at t (0 at the transom, 1 at the stem).
float WidthFactor(const ShipDimensions& s, float t) {
  // The aft quarter swells along a quarter sine from stern_width at t = 0 to the full beam at t =
  // 0.25, where it meets the straight middle without a kink.
  if (t < 0.25f) {
    return s.stern_width + (1.0f - s.stern_width) * std::sin(t / 0.25f * kPi * 0.5f);
  }
  float bow_start = 1.0f - s.bow_taper;
  if (t > bow_start) {
    float u = (t - bow_start) / s.bow_taper;
    // With a taper of 0.30 the narrowing starts at t = 0.7; at t = 0.85, u is 0.5 and the width
    // 0.75 of the beam. The floor of 0.04 keeps the stem a thin edge instead of letting both sides
    // fall together into flat faces.
    return std::max(0.04f, 1.0f - u * u);
  }
  return 1.0f;
}

// The power of 2.5 keeps the deck nearly level amidships and lifts it towards both ends: an
// Etruscan deck is 4.0 m up at t = 0.5 and 6.2 m at either end.
float DeckHeight(const ShipDimensions& s, float t) {
  return s.freeboard + s.sheer * std::pow(std::abs(2.0f * t - 1.0f), 2.5f);
}

// The keel rises where the hull narrows, but never above half the draft. At the Etruscan transom,
// width 0.30, it lies 1.2 * 0.65 = 0.78 m deep.
float KeelDepth(const ShipDimensions& s, float t) {
  return s.draft * (0.5f + 0.5f * std::min(1.0f, WidthFactor(s, t)));
}

// Inverse of the z that Ring gives a station, leaving out the rake of the stem. Places beyond
// either end are clamped, so WidthFactor and DeckHeight get a t from 0 to 1.
float TAt(const ShipDimensions& s, float z) {
  return std::clamp(z / s.length + 0.5f, 0.0f, 1.0f);
}

// Ring of points around the hull at t: right side keel to deck, then left side deck to keel.
std::array<Vec3, kRing> Ring(const ShipDimensions& s, float t) {
  const float z = (t - 0.5f) * s.length;
  const float half = 0.5f * s.beam * WidthFactor(s, t);
  const float deck = DeckHeight(s, t);
  const float keel = KeelDepth(s, t);
  // The stem rakes forward towards the deck.
  const float bow_start = 1.0f - s.bow_taper;
  const float u = t > bow_start ? (t - bow_start) / s.bow_taper : 0.0f;
  // Grows with the square of the way through the bow taper, so the rake begins smoothly. At the
  // stem it reaches 8 % of the length, 1.44 m on an 18 m ship.
  const float rake = 0.08f * s.length * u * u;
  auto point = [&](Vec2 p, float side) {
    // The two halves of the profile scale apart, the upper by the deck height and the lower by the
    // keel depth, so the points with y = 0 stay on the waterline at every station.
    float y = p.y >= 0.0f ? p.y * deck : p.y * keel;
    // The last factor runs from 0 at the keel to 1 at the deck, which leaves the foot of the stem
    // in place and moves its head the full rake forward.
    return Vec3{side * p.x * half, y, z + rake * (y + keel) / (deck + keel)};
  };
  std::array<Vec3, kRing> ring;
  const int n = static_cast<int>(kProfile.size());
  for (int j = 0; j < n; ++j) ring[j] = point(kProfile[j], 1.0f);
  // Stops at j = 1 because the keel point is already ring[0]. The left deck edge lands at index 7
  // and the last left point at 12, from where the ring closes back to the keel.
  for (int j = n - 1; j >= 1; --j) ring[n + (n - 1 - j)] = point(kProfile[j], -1.0f);
  return ring;
}

// Colour of ring segment k (from point k to k + 1): bottom, sides, wale, deck.
Color SegmentColor(const ShipDimensions& s, int k) {
  const int mirrored = k < 6 ? k : (k == 6 ? 6 : 12 - (k - 7));
  if (mirrored == 6) return s.deck;
  if (mirrored <= 2) return Darker(s.hull, 0.55f);
  if (mirrored == 5) return s.trim;
  return s.hull;
}

// Walks from transom to stem, joining each ring to the one before it. Neighbouring bands use the
// same ring points, and a cap closes each end, so no seams open.
void AddHull(FacetBuilder& b, const ShipDimensions& s) {
  std::array<Vec3, kRing> previous = Ring(s, 0.0f);
  auto cap = [&](const std::array<Vec3, kRing>& ring, Vec3 outward, Color color) {
    Vec3 centre = Vec3::zero();
    for (Vec3 p : ring) centre += p;
    // The cap is a fan around the mean of the ring's points, which lies inside the outline, so the
    // faces do not overlap.
    centre /= static_cast<float>(kRing);
    for (int k = 0; k < kRing; ++k) {
      b.TriangleFacing(centre, ring[k], ring[(k + 1) % kRing], outward, color);
    }
  };
  cap(previous, Vec3::back(), s.hull);
  for (int i = 1; i <= kStations; ++i) {
    std::array<Vec3, kRing> next = Ring(s, static_cast<float>(i) / kStations);
    for (int k = 0; k < kRing; ++k) {
      Vec3 a = previous[k];
      Vec3 c = next[(k + 1) % kRing];
      Vec3 centre = (a + c) * 0.5f;
      // A point on the centreline halfway between keel and deck, at the quad's own z. The
      // direction from there to the quad serves as its outward side: up for the deck, down for the
      // bottom, sideways for the flanks.
      Vec3 axis{0.0f, 0.5f * (s.freeboard - s.draft), centre.z};
      b.QuadFacing(a, previous[(k + 1) % kRing], c, next[k], centre - axis, SegmentColor(s, k));
    }
    previous = next;
  }
  cap(previous, Vec3::forward(), s.trim);
}

// Merges the part's geometry into the ship's mesh, so the parts add no objects or renderers of
// their own.
void AddPart(Mesh& mesh, const MeshHandle& part, Vec3 position, Quat rotation = Quat::Identity()) {
  mesh.Append(*part, Matrix4::TRS(position, rotation, Vec3::one()));
}

// A raised deck at one end, sunk into the hull so the sheer leaves no gap below it.
void AddCastle(Mesh& mesh, const ShipDimensions& s, float z_from, float z_to, float height) {
  if (height <= 0.0f) return;
  // The end nearer midships is the inner one, so the two z values may come in either order and bow
  // and stern share this code.
  const float inner_t = TAt(s, std::abs(z_from) < std::abs(z_to) ? z_from : z_to);
  const float outer_t = TAt(s, std::abs(z_from) < std::abs(z_to) ? z_to : z_from);
  // The narrower end sets the width, since a box cannot taper with the hull. On nina's sterncastle
  // the outer end has 0.59 of the beam, which gives 0.85 * 7.5 * 0.59, about 3.8 m.
  const float width = 0.85f * s.beam * std::min(WidthFactor(s, inner_t), WidthFactor(s, outer_t));
  // The sheer makes the deck lowest at the inner end and highest at the outer one. Taking the
  // bottom from the first and the top from the second keeps the box below the deck along its run
  // and still leaves its full height at the outer end.
  const float bottom = DeckHeight(s, inner_t) - 0.4f;
  const float top = DeckHeight(s, outer_t) + height;
  const float length = std::abs(z_to - z_from);
  const float mid = 0.5f * (z_from + z_to);
  AddPart(mesh, MeshShapes::Box({width, top - bottom, length}, s.hull),
          {0.0f, 0.5f * (bottom + top), mid});
  AddPart(mesh, MeshShapes::Box({width + 0.2f, 0.3f, length + 0.2f}, s.trim),
          {0.0f, top + 0.15f, mid});
}

void AddGunPorts(Mesh& mesh, const ShipDimensions& s, int barrels) {
  if (barrels <= 0) return;
  // Must match the step between ports in GunPortPositions. A single barrel has no neighbour, so it
  // gets a fixed 2 m instead of a division by zero.
  const float spacing = barrels > 1 ? 0.6f * s.length / static_cast<float>(barrels - 1) : 2.0f;
  // Ports fill a little under half their spacing, within limits. Ten barrels on empress stand 19.2
  // / 9 = 2.13 m apart, which gives ports of 0.96 m.
  const float size = std::clamp(0.45f * spacing, 0.5f, std::min(1.0f, 0.25f * s.freeboard));
  for (bool left : {true, false}) {
    for (Vec3 port : GunPortPositions(s, barrels, left)) {
      const float side = left ? -1.0f : 1.0f;
      // The box is 0.3 m thick and its centre sits 0.1 m inboard of the port, so its face stands
      // 0.05 m proud of the port's position and the planking does not hide it.
      AddPart(mesh, MeshShapes::Box({0.3f, size, size}, kGunPortColor),
              {port.x - side * 0.1f, port.y, port.z});
      // The lid, swung up and open above its port.
      AddPart(mesh, MeshShapes::Box({0.12f, 0.12f, size * 1.1f}, s.trim),
              {port.x + side * 0.02f, port.y + 0.5f * size + 0.06f, port.z});
    }
  }
}

// A pole from a to b.
void AddSpar(Mesh& mesh, Vec3 a, Vec3 b, float radius, Color color = kWood) {
  Vec3 along = b - a;
  const float length = along.magnitude();
  // Two equal ends give no direction to turn the pole towards.
  if (length <= 0.0f) return;
  auto pole = MeshShapes::Cylinder(radius, radius * 0.7f, length, 6, color);
  AddPart(mesh, pole, (a + b) * 0.5f, Quat::FromToRotation(Vec3::up(), along));
}

// A sheet through the given corners (clockwise seen from ahead), bellied by the wind along
// belly at its centre.
void AddSheet(FacetBuilder& b, Vec3 top_left, Vec3 top_right, Vec3 bottom_right, Vec3 bottom_left,
              Vec3 belly, Color color) {
  std::array<std::array<Vec3, 3>, 3> grid;
  for (int r = 0; r < 3; ++r) {
    float v = static_cast<float>(r) * 0.5f;
    Vec3 left = Vec3::LerpUnclamped(top_left, bottom_left, v);
    Vec3 right = Vec3::LerpUnclamped(top_right, bottom_right, v);
    for (int c = 0; c < 3; ++c) {
      float u = static_cast<float>(c) * 0.5f;
      // Zero along both side edges, so the corners stay where the caller put them. Down the middle
      // it is about 0.10 at the head, 1.0 halfway and 0.21 at the foot, which leaves the foot
      // looser than the head.
      float bulge = std::sin(u * kPi) * std::sin(v * kPi * 0.9f + 0.1f);
      grid[r][c] = Vec3::LerpUnclamped(left, right, u) + belly * bulge;
    }
  }
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      // Each cell repeats the corner order of the whole sheet, which keeps the winding the same
      // across the sail.
      b.Quad(grid[r][c], grid[r][c + 1], grid[r + 1][c + 1], grid[r + 1][c], color);
    }
  }
}

void AddSquareRig(Mesh& mesh, FacetBuilder& sheets, const ShipDimensions& s, Vec3 foot,
                  float height, Color sail) {
  // Counted from the ship's main mast, not from this mast's height, so the square-rigged masts of
  // one ship carry the same number of tiers.
  const int tiers = s.mast_height >= 20.0f ? 3 : (s.mast_height >= 13.0f ? 2 : 1);
  const float low = foot.y + 2.0f;
  const float high = foot.y + height * 0.92f;
  const float tier = (high - low) / static_cast<float>(tiers);
  for (int i = 0; i < tiers; ++i) {
    const float top = low + tier * static_cast<float>(i + 1);
    // The sail takes 92 % of its tier and the rest is the gap above the next one down. On
    // empress's 19.2 m foremast a tier is 5.22 m and its sail 4.80 m.
    const float bottom = top - tier * 0.92f;
    // Half the sail's width: each tier up loses a fifth of the lowest one's, and shorter masts
    // carry narrower sails. On empress's foremast, 0.8 of the main, the factor is 0.95, so the
    // lowest half width is 0.8 * 9 * 0.95 = 6.84 m.
    const float half = 0.8f * s.beam * (1.0f - 0.2f * static_cast<float>(i)) *
                       std::min(1.0f, height / s.mast_height + 0.15f);
    const float z = foot.z + 0.35f;
    AddSpar(mesh, {-half - 0.3f, top + 0.15f, foot.z + 0.2f},
            {half + 0.3f, top + 0.15f, foot.z + 0.2f}, 0.12f);
    // The sheet hangs just ahead of its yard, which itself lies ahead of the mast, and bellies
    // towards the bow as under a wind from astern.
    AddSheet(sheets, {-half, top, z}, {half, top, z}, {0.9f * half, bottom, z},
             {-0.9f * half, bottom, z}, {0.0f, 0.0f, 0.15f * half}, sail);
  }
}

void AddLateenRig(Mesh& mesh, FacetBuilder& sheets, Vec3 foot, float height, Color sail) {
  const float reach = 0.55f * height;
  Vec3 tack{0.0f, foot.y + 0.25f * height, foot.z + 0.7f * reach};
  // The yard runs from the tack, low and ahead of the mast, to this point aft of it and a tenth of
  // the mast's height above the masthead.
  Vec3 peak{0.0f, foot.y + 1.1f * height, foot.z - 0.5f * reach};
  Vec3 clew{0.0f, foot.y + 1.6f, foot.z - 0.45f * reach};
  AddSpar(mesh, tack, peak, 0.1f);
  // The corners lie in the ship's centre plane. Moving the middle to starboard and fanning three
  // triangles around it gives the sail its belly.
  Vec3 middle = (tack + peak + clew) / 3.0f + Vec3{0.12f * reach, 0.0f, 0.0f};
  sheets.Triangle(tack, peak, middle, sail);
  sheets.Triangle(peak, clew, middle, sail);
  sheets.Triangle(clew, tack, middle, sail);
}

void AddJunkRig(Mesh& mesh, FacetBuilder& sheets, Vec3 foot, float height, Color sail) {
  constexpr int kPanels = 5;
  const float reach = 0.45f * height;
  Vec3 top_fore{0.0f, foot.y + 0.95f * height, foot.z + 0.2f * reach};
  Vec3 top_aft{0.0f, foot.y + 1.0f * height, foot.z - 0.75f * reach};
  Vec3 foot_fore{0.0f, foot.y + 1.5f, foot.z + 0.35f * reach};
  Vec3 foot_aft{0.0f, foot.y + 1.5f, foot.z - 0.85f * reach};
  // Panels run from the head down, and each lower edge is the next one's upper edge. A batten
  // marks each lower edge, so the head needs its own spar after the loop.
  for (int i = 0; i < kPanels; ++i) {
    float v0 = static_cast<float>(i) / kPanels;
    float v1 = static_cast<float>(i + 1) / kPanels;
    Vec3 a = Vec3::LerpUnclamped(top_fore, foot_fore, v0);
    Vec3 b = Vec3::LerpUnclamped(top_aft, foot_aft, v0);
    Vec3 c = Vec3::LerpUnclamped(top_aft, foot_aft, v1);
    Vec3 d = Vec3::LerpUnclamped(top_fore, foot_fore, v1);
    sheets.Quad(a, b, c, d, sail);
    // The battens that give the panels their ribbed look.
    AddSpar(mesh, d + Vec3{0.06f, 0.0f, 0.0f}, c + Vec3{0.06f, 0.0f, 0.0f}, 0.07f, kBatten);
  }
  AddSpar(mesh, top_fore + Vec3{0.06f, 0.0f, 0.0f}, top_aft + Vec3{0.06f, 0.0f, 0.0f}, 0.09f);
}

// Mast places along the deck, bow first, and their heights.
std::vector<std::pair<float, float>> Masts(const ShipDimensions& s) {
  // The order matters: AddBowsprit takes the first entry as the foremast, and AddRigging treats
  // the last as the aftmost. Any count other than 1 or 2 gives three masts, so the list is never
  // empty.
  switch (s.masts) {
    case 1:
      return {{0.05f * s.length, s.mast_height}};
    case 2:
      return {{0.2f * s.length, 0.85f * s.mast_height}, {-0.12f * s.length, s.mast_height}};
    default:
      return {{0.28f * s.length, 0.8f * s.mast_height},
              {0.02f * s.length, s.mast_height},
              {-0.27f * s.length, 0.7f * s.mast_height}};
  }
}

void AddRigging(Mesh& mesh, FacetBuilder& sheets, const ShipDimensions& s, bool is_ai) {
  const Color sail = is_ai ? s.ai_sail : s.sail;
  const auto masts = Masts(s);
  float main_top = 0.0f;
  Vec3 main_foot;
  for (std::size_t m = 0; m < masts.size(); ++m) {
    const auto [z, height] = masts[m];
    // The foot stands 0.5 m below the deck line so that no gap shows under the mast.
    // MastheadHeight repeats this sum and must change with it.
    Vec3 foot{0.0f, DeckHeight(s, TAt(s, z)) - 0.5f, z};
    const float radius = 0.1f + 0.012f * height;
    AddPart(mesh, MeshShapes::Cylinder(radius, radius * 0.6f, height, 6, kWood),
            foot + Vec3{0.0f, 0.5f * height, 0.0f});
    const bool aftmost = m + 1 == masts.size();
    // Junk comes first so that a three-masted junk keeps panels on its last mast, while the
    // aftmost of three masts on a square-rigged ship gets a lateen sail.
    if (s.sails == SailKind::kJunk) {
      AddJunkRig(mesh, sheets, foot, height, sail);
    } else if (s.sails == SailKind::kLateen || (aftmost && masts.size() >= 3)) {
      AddLateenRig(mesh, sheets, foot, height, sail);
    } else {
      AddSquareRig(mesh, sheets, s, foot, height, sail);
    }
    // Compares mastheads rather than mast lengths, because the sheer lifts masts near the ends. On
    // a tie the mast further forward keeps the flag.
    if (foot.y + height > main_top) {
      main_top = foot.y + height;
      main_foot = foot;
    }
  }
  // The flag streams aft from the top of the tallest mast.
  const Color flag = is_ai ? kAiFlag : s.trim;
  // The flag's length; it hangs 0.6 of that below the masthead. On empress it is 2.88 m long and
  // 1.73 m tall.
  const float fly = 0.09f * s.length;
  Vec3 top{0.0f, main_top, main_foot.z};
  sheets.Quad(top, top + Vec3{0.0f, 0.0f, -fly}, top + Vec3{0.0f, -0.6f * fly, -fly},
              top + Vec3{0.0f, -0.6f * fly, 0.0f}, flag);
}

// Height of the tallest masthead above the waterline.
float MastheadHeight(const ShipDimensions& s) {
  float top = 0.0f;
  for (const auto& [z, height] : Masts(s)) {
    // On empress the main mast gives 6.5 - 0.5 + 24 = 30 m, so AttachShipArt puts the label at
    // 32.5 m.
    top = std::max(top, DeckHeight(s, TAt(s, z)) - 0.5f + height);
  }
  return top;
}

// A galley's oars, reaching from inside the rail down into the water, swept a little aft.
void AddOars(Mesh& mesh, const ShipDimensions& s) {
  for (int i = 0; i < s.oars; ++i) {
    // Spreads the oars evenly over the middle half of the length, bow first: six on an 18 m galley
    // stand from z = 4.5 to -4.5, 1.8 m apart. A lone oar goes amidships, which also avoids
    // dividing by zero.
    const float z = s.oars > 1
                        ? 0.25f * s.length *
                              (1.0f - 2.0f * static_cast<float>(i) / static_cast<float>(s.oars - 1))
                        : 0.0f;
    const float half = 0.5f * s.beam * WidthFactor(s, TAt(s, z));
    const float rail = DeckHeight(s, TAt(s, z)) + 0.3f;
    for (float side : {-1.0f, 1.0f}) {
      AddSpar(mesh, {side * 0.4f * half, rail, z},
              {side * (half + 0.8f * s.freeboard), -0.2f, z - 0.6f}, 0.07f);
    }
  }
}

// The bowsprit over the stem, with a triangular jib from its tip to the foremast.
void AddBowsprit(Mesh& mesh, FacetBuilder& sheets, const ShipDimensions& s, bool is_ai) {
  if (!s.bowsprit) return;
  const float bow = 0.5f * s.length;
  // The heel starts below the deck and aft of the stem, so the spar seems to grow out of the hull.
  Vec3 heel{0.0f, DeckHeight(s, 1.0f) - 0.4f, bow - 0.06f * s.length};
  Vec3 tip{0.0f, DeckHeight(s, 1.0f) + 0.08f * s.length, bow + 0.2f * s.length};
  AddSpar(mesh, heel, tip, 0.1f + 0.004f * s.length);
  const auto [fore_z, fore_height] = Masts(s).front();
  const float fore_deck = DeckHeight(s, TAt(s, fore_z));
  Vec3 head{0.0f, fore_deck + 0.6f * fore_height, fore_z + 0.3f};
  // The jib's lower aft corner lies halfway between foremast and tip. On nina, with the mast at
  // 7.28 m and the tip at 18.2 m, that is z = 12.74 m.
  Vec3 foot{0.0f, fore_deck + 1.5f, fore_z + 0.5f * (tip.z - fore_z)};
  sheets.Triangle(tip, head, foot, is_ai ? s.ai_sail : s.sail);
}

using ShipMeshKey = std::tuple<std::string, int, bool>;

// Meshes shared by every ship of one kind in a World.
struct ShipArtCache {
  // Keyed by the name without its AI prefix, the barrels per side and the AI flag, the three
  // things that change a ship's mesh.
  std::map<ShipMeshKey, MeshHandle> ships;
  MeshHandle barrel;
};

// A ship's mesh, built once per process and never changed after: a new World copies it instead
// of building it again (peer tests start many Worlds). The guarded map only ever grows, so a
// returned mesh stays valid and unchanged.
const Mesh& BuiltShipMesh(const ShipDimensions& ship, int barrels, bool is_ai) {
  static std::mutex guard;
  static std::map<ShipMeshKey, std::shared_ptr<const Mesh>> built;
  // Held through the build as well, so two threads asking for the same ship do not both build it.
  // The mutex is not recursive: BuildShipMesh must not call back into this function.
  const std::lock_guard<std::mutex> lock(guard);
  std::shared_ptr<const Mesh>& mesh = built[{std::string(ship.name), barrels, is_ai}];
  // The lookup has already added an empty entry for a new key. If the build throws, the entry
  // stays empty and the next call tries again.
  if (!mesh) mesh = BuildShipMesh(ship, barrels, is_ai);
  return *mesh;
}

}  // namespace

std::span<const ShipDimensions> ShipDimensionsTable() {
  return kShips;
}

bool IsAiShipName(std::string_view name) {
  // The bare prefix does not count, so stripping it never leaves an empty name.
  return name.size() > kAiPrefix.size() && name.substr(0, kAiPrefix.size()) == kAiPrefix;
}

const ShipDimensions* FindShipDimensions(std::string_view name) {
  // Strips one prefix only, and the comparison below is case-sensitive.
  if (IsAiShipName(name)) name.remove_prefix(kAiPrefix.size());
  for (const ShipDimensions& ship : kShips) {
    // Points into the constant table, so it stays valid for the whole run and the caller must not
    // free it.
    if (ship.name == name) return &ship;
  }
  return nullptr;
}

std::vector<Vec3> GunPortPositions(const ShipDimensions& ship, int broadside_barrels, bool left) {
  std::vector<Vec3> ports;
  const int n = std::max(0, broadside_barrels);
  const float usable = 0.6f * ship.length;
  const float side = left ? -1.0f : 1.0f;
  for (int i = 0; i < n; ++i) {
    // Five barrels on empress stand at z = 9.6, 4.8, 0, -4.8 and -9.6. The x below follows the
    // narrowing hull, so the end ports sit closer to the centreline than the middle one.
    const float z =
        n > 1 ? usable * (0.5f - static_cast<float>(i) / static_cast<float>(n - 1)) : 0.0f;
    ports.push_back(
        {side * 0.5f * ship.beam * WidthFactor(ship, TAt(ship, z)), 0.5f * ship.freeboard, z});
  }
  return ports;
}

MeshHandle BuildHullMesh(const ShipDimensions& ship) {
  FacetBuilder hull;
  AddHull(hull, ship);
  return hull.Finish(std::string(ship.name) + " hull");
}

MeshHandle BuildShipMesh(const ShipDimensions& ship, int broadside_barrels, bool is_ai) {
  MeshHandle mesh = BuildHullMesh(ship);
  mesh->SetName((is_ai ? std::string(kAiPrefix) : std::string()) + std::string(ship.name));
  // The forecastle covers 0.46 to 0.28 of the length ahead of midships, the sterncastle 0.47 to
  // 0.22 of it astern. A height of 0 adds neither box nor rail.
  AddCastle(*mesh, ship, 0.5f * ship.length - 0.04f * ship.length,
            0.5f * ship.length - 0.22f * ship.length, ship.forecastle);
  AddCastle(*mesh, ship, -0.5f * ship.length + 0.03f * ship.length,
            -0.5f * ship.length + 0.28f * ship.length, ship.sterncastle);
  AddGunPorts(*mesh, ship, broadside_barrels);
  AddOars(*mesh, ship);
  // Sails and flag are loose faces, not ready-made shapes, so they collect here while their spars
  // go straight into the mesh. Nothing of them shows until the append at the end.
  FacetBuilder sheets;
  AddRigging(*mesh, sheets, ship, is_ai);
  AddBowsprit(*mesh, sheets, ship, is_ai);
  mesh->Append(*sheets.Finish("sails"));
  return mesh;
}

MeshHandle CannonBarrelMesh(float length) {
  auto barrel = std::make_shared<Mesh>("Cannon barrel");
  const float radius = 0.12f * length;
  const Quat along = Quat::FromToRotation(Vec3::up(), Vec3::forward());
  // The cylinder is centred on its own origin, so it is moved forward by half its length to put
  // the breech at z = 0, the point the barrel turns about when its object turns.
  barrel->Append(*MeshShapes::Cylinder(radius, 0.8f * radius, length, 8, kGunPortColor),
                 Matrix4::TRS({0.0f, 0.0f, 0.5f * length}, along, Vec3::one()));
  // A thicker ring at the muzzle, from 0.88 to 1.0 of the length, so it ends flush with the
  // barrel.
  barrel->Append(
      *MeshShapes::Cylinder(1.15f * radius, 1.15f * radius, 0.12f * length, 8, kGunPortColor),
      Matrix4::TRS({0.0f, 0.0f, 0.94f * length}, along, Vec3::one()));
  return barrel;
}

GameObject* AttachShipArt(World& world, GameObject& ship_root, std::string_view ship_name,
                          int broadside_barrels) {
  const ShipDimensions* ship = FindShipDimensions(ship_name);
  if (ship == nullptr) {
    world.log().Warn("no ship art for \"" + std::string(ship_name) + "\"");
    return nullptr;
  }
  const bool is_ai = IsAiShipName(ship_name);
  // Negative counts become 0 before the key is made, so they share the mesh of a ship without
  // guns.
  const int barrels = std::max(0, broadside_barrels);
  ShipArtCache& cache = world.Context<ShipArtCache>();
  const MaterialHandle material = VertexColorMaterial(world);
  MeshHandle& mesh = cache.ships[{std::string(ship->name), barrels, is_ai}];
  // The World gets its own copy, so a change to its mesh reaches neither the process-wide one nor
  // other Worlds. Ships of the same key in this World do share it.
  if (!mesh) mesh = std::make_shared<Mesh>(BuiltShipMesh(*ship, barrels, is_ai));
  if (!cache.barrel) cache.barrel = CannonBarrelMesh(1.6f);

  GameObject* art = world.CreateObject(std::string(kShipArtName), &ship_root);
  art->AddComponent<MeshFilter>(mesh);
  art->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  art->SetLayer(ship_root.layer());

  // The captain's label floats clear above the mastheads, not in front of the sails.
  if (Transform* label = ship_root.transform().Find(kLabelPointName)) {
    Vec3 at = label->localPosition();
    // Only the height changes; the label keeps its place along and across the ship.
    at.y = MastheadHeight(*ship) + kLabelClearance;
    label->SetLocalPosition(at);
  }

  // Starts from a copy of the child list and walks the whole tree below the root with a stack, so
  // cannons are found at whatever depth they hang. The root itself is not tested.
  std::vector<Transform*> pending(ship_root.transform().children());
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    GameObject& object = t->gameObject();
    // A cannon that already has a mesh keeps it, and is not given a second filter and renderer.
    if (object.name() == "Cannon" && object.GetComponent<MeshFilter>() == nullptr) {
      object.AddComponent<MeshFilter>(cache.barrel);
      object.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    pending.insert(pending.end(), t->children().begin(), t->children().end());
  }
  return art;
}

}  // namespace art
}  // namespace bs

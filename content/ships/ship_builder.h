#pragma once

#include <string_view>

namespace bs {

class GameObject;
class World;
struct ShipDesign;

// Names of a ship's parts, as the camera, the labels and the AI find them.
namespace ship_parts {
inline constexpr std::string_view kHull = "Hull";
inline constexpr std::string_view kDirectionForward = "DirectionForward";
inline constexpr std::string_view kDirectionFlag = "DirectionFlag";
inline constexpr std::string_view kHeadingArrow = "HeadingArrow";
inline constexpr std::string_view kShipWavesPoint = "ShipWavesPoint";
inline constexpr std::string_view kFlames = "Flames";
inline constexpr std::string_view kTargetPoint = "TargetPoint";
inline constexpr std::string_view kLabelPoint = "LabelPoint";
inline constexpr std::string_view kLongRangeGun = "LongRangeGun";
inline constexpr std::string_view kLeftGuns = "LeftGuns";
inline constexpr std::string_view kRightGuns = "RightGuns";
inline constexpr std::string_view kDeckGunCamPivot = "DeckGunCamPivot";
inline constexpr std::string_view kDeckGunPath = "DeckGunPath";
inline constexpr std::string_view kGunCamPivot = "GunCamPivot";
inline constexpr std::string_view kCameraPlace = "CameraPlace";
inline constexpr std::string_view kMaxRange = "MaxRange";
inline constexpr std::string_view kShadowPlane = "ShadowPlane";
}  // namespace ship_parts

// Distance of the straight-ahead point in front of the bow.
inline constexpr float kDirectionForwardDistance = 30.0f;

// One ship of the catalogue as a networked object: hull, course points, the heading marker, the
// wave and fire points, the label point, the deck gun and the two broadsides. An AI ship is the
// same ship captained by the AI.
GameObject* BuildShip(World& world, const ShipDesign& design, bool is_ai);

// Every catalogue ship under its name and its AI twin under "AI_" + name.
void RegisterShipPrefabs(World& world);

}  // namespace bs

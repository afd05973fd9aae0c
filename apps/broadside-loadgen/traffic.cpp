/*
 * Makes up the remote calls that simulated captains send, filling their arguments with random
 * values. It neither times nor sends anything: the caller asks for a heading, a shot or a chat
 * line when one is due and sends what it gets. All draws come from the object's one generator, so
 * the same seed and the same order of requests give the same calls.
 */
#include "apps/broadside-loadgen/traffic.h"

#include <cmath>

namespace bs::loadgen {

using wire::CallTarget;
using wire::Quat;
using wire::RemoteCall;
using wire::Vec3;

namespace {

// Ship calls go to "all" in the game: the sender runs them itself and the server relays them
// to the others.
RemoteCall ShipCall(std::int32_t view, const char* method, bool secure,
                    std::vector<wire::Value> args) {
  RemoteCall call;
  call.view_id = view;
  call.method = method;
  call.target = CallTarget::kOthers;
  call.secure = secure;
  call.args = std::move(args);
  return call;
}

// A turn about the y axis as a quaternion, which takes half the angle; dividing by 360 does the
// halving and the change to radians at once. For 90 degrees the second and last parts are both
// about 0.707.
Quat Yaw(double degrees) {
  double half = degrees * 3.14159265358979 / 360.0;
  return Quat{0, static_cast<float>(std::sin(half)), 0, static_cast<float>(std::cos(half))};
}

}  // namespace

RemoteCall Traffic::Heading(std::int32_t ship_view) {
  double yaw = Uniform(0, 360);
  Vec3 pos{Coord(), 0, Coord()};
  // The two directions are points 50 units from the position, one along x and one along z; the yaw
  // is drawn independently of them.
  Vec3 old_direction{pos.x + 50, 0, pos.z};
  Vec3 new_direction{pos.x, 0, pos.z + 50};
  return ShipCall(ship_view, "startShipRotation", true,
                  {pos, Yaw(yaw), old_direction, new_direction});
}

std::vector<RemoteCall> Traffic::Shot(std::int32_t ship_view,
                                      const std::vector<std::int32_t>& enemy_views) {
  std::vector<RemoteCall> calls;
  Vec3 from{Coord(), 3, Coord()};
  // Half of the shots are of each kind, and their argument lists differ.
  if (Uniform(0, 1) < 0.5) {
    calls.push_back(ShipCall(ship_view, "ShootSR", false,
                             {from, Yaw(Uniform(0, 360)), static_cast<float>(Uniform(5, 30)),
                              static_cast<float>(Uniform(40, 80)), std::int32_t{25}}));
  } else {
    Vec3 hit{Coord(), 0, Coord()};
    calls.push_back(ShipCall(ship_view, "ShootLR", true,
                             {from, hit, static_cast<float>(Uniform(50, 400)), std::int32_t{40}}));
  }
  // About three shots in ten also hit, so a shot gives one call or three. The check for enemies
  // also keeps the modulo below from dividing by zero.
  if (!enemy_views.empty() && Uniform(0, 1) < 0.3) {
    // A draw of 0.7 with 3 enemies gives 2.1, so index 2; the modulo catches a product that rounds
    // up to the size.
    std::int32_t target = enemy_views[static_cast<std::size_t>(Uniform(0, 1) * enemy_views.size()) %
                                      enemy_views.size()];
    // Addressed to the enemy's view with the shooter as an argument, while the points go to the
    // shooter's own view.
    calls.push_back(ShipCall(target, "ApplyDamage", false, {std::int32_t{25}, ship_view}));
    calls.push_back(ShipCall(ship_view, "sincPoints", true, {std::int32_t{10}}));
  }
  return calls;
}

RemoteCall Traffic::Chat(const std::string& captain) {
  RemoteCall call;
  call.view_id = kScriptsView;
  call.method = "sendChatMsg";
  call.target = CallTarget::kOthers;
  call.secure = false;
  call.args = {captain, std::string("ahoy from ") + captain};
  return call;
}

}  // namespace bs::loadgen

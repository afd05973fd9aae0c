#pragma once
// Counts the heading orders and deck-gun shots that reach one copy of a ship, for tests that
// watch what a captain (a player or the autopilot) sends.

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "net/message_info.h"
#include "net/network_view.h"

namespace bs::testsupport {

class RecordedShipOrders : public Component {
 public:
  void Awake() override {
    auto* view = GetComponent<net::NetworkView>();
    view->RegisterRemote("startShipRotation", this, &RecordedShipOrders::startShipRotation);
    view->RegisterRemote("ShootLR", this, &RecordedShipOrders::ShootLR);
  }
  void startShipRotation(Vec3, Quat, Vec3, Vec3, const net::MessageInfo&) { ++headings; }
  void ShootLR(Vec3, Vec3, float, int, const net::MessageInfo&) { ++shots; }

  int headings = 0;
  int shots = 0;
};

}  // namespace bs::testsupport

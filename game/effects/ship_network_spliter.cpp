#include "game/effects/ship_network_spliter.h"

#include <string_view>

#include "engine/core/world.h"
#include "engine/graphics/renderer.h"
#include "game/control/gui_follow.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/effects/my_lod.h"
#include "game/effects/sound_ship_ropes.h"
#include "game/ships/ship_controller.h"
#include "net/network_view.h"

namespace bs {
namespace {

template <class T>
void Enable(const GameObject& ship) {
  if (T* component = ship.GetComponent<T>()) component->SetEnabled(true);
}

// The first object of that name anywhere under the ship.
GameObject* FindPart(Transform& under, std::string_view name) {
  for (Transform* child : under.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (GameObject* found = FindPart(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

bool ShipNetworkSpliter::IsLocalPlayersShip() const {
  // AI ships are the room's objects, which the master's networked view calls its own: for
  // what is drawn and heard they are ships like any other.
  const auto* ship = GetComponent<ShipController>();
  if (ship != nullptr && ship->IsAi) return false;
  const auto* view = GetComponent<net::NetworkView>();
  return view == nullptr || view->isMine();
}

void ShipNetworkSpliter::Start() {
  if (IsLocalPlayersShip()) {
    SplitLocal();
  } else {
    SplitOther();
  }
}

void ShipNetworkSpliter::SplitLocal() {
  const GameObject& ship = gameObject();
  Enable<HUDController>(ship);
  Enable<MyCamera>(ship);
  Enable<SoundShipRopes>(ship);
  for (const Ref<Renderer>& renderer : MyNetViewRenderers) {
    if (Renderer* r = renderer.get()) r->SetEnabled(true);
  }
}

void ShipNetworkSpliter::SplitOther() {
  for (const char* name : {kMaxRange, kDirectionFlag}) {
    if (GameObject* part = FindPart(transform(), name)) part->SetActive(false);
  }
  const GameObject& ship = gameObject();
  Enable<GuiFollow>(ship);
  Enable<MyLOD>(ship);
}

}  // namespace bs

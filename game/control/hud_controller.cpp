/*
 * Turns battle button names into gun selection, camera moves and shots. Selecting a group stores
 * it in MyCamera::ActiveGun, moves the camera to that gun's place and renames the shoot button,
 * whose name tells ButtonPressed which kind of shot to make. Both shots read the same ActiveGun,
 * so they do nothing until a group has been selected. DeathCamera takes the view away from the
 * ship altogether.
 */
#include "game/control/hud_controller.h"

#include <string>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "game/control/battle_buttons.h"
#include "game/control/my_camera.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_long_range_path.h"
#include "game/weapons/ball_short_range_path.h"
#include "game/weapons/gun.h"

namespace bs {
namespace {

constexpr const char* kCroshairName = "Croshair";

}  // namespace

void HUDController::Awake() {
  FindParts();
}

void HUDController::Start() {
  FindParts();
}

// Fills only the references that are still empty, so values set beforehand win, and the second
// call from Start can find what did not exist during Awake.
void HUDController::FindParts() {
  if (!MainCamera) {
    if (Camera* main = Camera::Main(world())) MainCamera = &main->gameObject();
  }
  if (!myCam) myCam = GetComponent<MyCamera>();
  if (!croshair && MainCamera) {
    if (Transform* found = MainCamera->transform().Find(kCroshairName))
      croshair = &found->gameObject();
  }
  // An empty mask counts as not set.
  if (!Water) Water = LayerBit(world().layers().NameToLayer("Water"));
  // The first gun found of each kind stands for its group; later ones are passed over.
  for (Gun* gun : gameObject().GetComponentsInChildren<Gun>(true)) {
    switch (gun->ThisGun) {
      case Gun::GunType::LongRangeGun:
        if (!DeckGun) DeckGun = gun;
        break;
      case Gun::GunType::LeftGuns:
        if (!LeftGun) LeftGun = gun;
        break;
      case Gun::GunType::RightGuns:
        if (!RightGun) RightGun = gun;
        break;
    }
  }
  // Pointing the screen's buttons at this controller is part of this search, so a ShootButton set
  // in advance skips that too.
  if (!ShootButton) {
    // The screen on the ship's scripts object knows its shoot button, whatever its name is now.
    auto* ship = GetComponent<ShipController>();
    GameObject* scripts = ship != nullptr ? ship->Scripts.get() : nullptr;
    if (auto* screen = scripts != nullptr ? scripts->GetComponent<UI_Battle>() : nullptr) {
      ShootButton = screen->ShootBtn;
      for (const Ref<GameObject>& button :
           {screen->ShootBtn, screen->LongRangBtn, screen->ShortRangeLeftBtn,
            screen->ShortRangeRightBtn}) {
        if (!button) continue;
        if (auto* forward = button->GetComponent<BattleButtons>()) forward->hudController = this;
      }
    }
  }
  if (!ShootButton) {
    // The button bears one of two names, depending on the group selected last, so both are tried.
    ShootButton = world().Find(kShootLongRange);
    if (!ShootButton) ShootButton = world().Find(kShootShortRange);
  }
}

void HUDController::ButtonPressed(std::string_view buttonName) {
  // Presses are dropped while the ship is inactive or the connection is marked as down.
  if (!gameObject().activeInHierarchy()) return;
  if (!GameData::Of(world()).IS_CONNECTION_OK) return;
  if (buttonName == "LongRangBtn") {
    LongRangBtn();
  } else if (buttonName == "ShortRangeLeftBtn") {
    ShortRangeLeftBtn();
  } else if (buttonName == "ShortRangeRightBtn") {
    ShortRangeRightBtn();
  } else if (buttonName == kShootLongRange) {
    ButtonLongRange();
  } else if (buttonName == kShootShortRange) {
    ButtonShortRange();
  } else {
    world().log().Warn("battle button " + std::string(buttonName) + " has no operation");
  }
}

// --- gun groups

void HUDController::LongRangBtn() {
  ShowCroshair(true);
  // Has to be set before PlaceCamera, which reads the active gun to find the camera's new parent
  // and limits.
  MyCamera::ActiveGun(world()) = DeckGun;
  PlaceCamera();
  SetShootButtonName(kShootLongRange);
  DrawPath(LeftGun.get(), false);
  DrawPath(RightGun.get(), false);
}

void HUDController::ShortRangeLeftBtn() {
  ShowCroshair(false);
  MyCamera::ActiveGun(world()) = LeftGun;
  PlaceCamera();
  SetShootButtonName(kShootShortRange);
  // The other side's path is stopped first, so the paths of both sides do not show together.
  DrawPath(RightGun.get(), false);
  DrawPath(LeftGun.get(), true);
}

void HUDController::ShortRangeRightBtn() {
  ShowCroshair(false);
  MyCamera::ActiveGun(world()) = RightGun;
  PlaceCamera();
  SetShootButtonName(kShootShortRange);
  DrawPath(LeftGun.get(), false);
  DrawPath(RightGun.get(), true);
}

void HUDController::ShowCroshair(bool shown) {
  if (GameObject* mark = croshair.get()) mark->SetActive(shown);
  // The deck gun's arc ends on the water under the crosshair, so it shows while the crosshair
  // does.
  Gun* deck = DeckGun.get();
  if (auto* path =
          deck != nullptr ? deck->GetComponentInChildren<BallLongRangePath>(true) : nullptr) {
    path->gameObject().SetActive(shown);
  }
}

void HUDController::SetShootButtonName(std::string_view name) {
  if (GameObject* button = ShootButton.get()) button->SetName(std::string(name));
}

void HUDController::DrawPath(Gun* group, bool draw) {
  if (group == nullptr) return;
  auto* path = group->GetComponent<BallShortRangePath>();
  if (path == nullptr) return;
  if (draw) {
    path->StartDrawPath(MyCameraSpeed);
  } else {
    path->StopDrawPath();
  }
}

void HUDController::PlaceCamera() {
  Gun* active = MyCamera::ActiveGun(world()).get();
  GameObject* camera = MainCamera.get();
  if (active == nullptr || camera == nullptr) return;
  if (GameObject* place = active->PlaceForCamera.get()) {
    // The camera keeps its world pose when its parent changes, so the view does not jump and Glide
    // can ease it from where it is.
    camera->transform().SetParent(&place->transform(), true);
  }
  if (MyCamera* cam = myCam.get()) {
    // Pivot and turning limits belong to the gun, so they change together with the selected group.
    cam->CameraPivot = active->GunCameraPivot;
    cam->MaxRotY = active->MaxRotY;
    cam->MaxPosRotX = active->MaxPosRotX;
    cam->MaxNegRotX = active->MaxNegRotX;
  }
  // A glide still under way would go on writing the camera's pose from its older starting point,
  // against the new one.
  StopRoutine("Glide");
  StartRoutine("Glide", Glide());
}

// Eases the camera's local pose to zero, which is exactly the place of its parent, over
// MyCameraSpeed seconds. With a speed of 0.5 and frames of 0.1 seconds, t grows by 0.2 each frame.
Routine HUDController::Glide() {
  GameObject* camera = MainCamera.get();
  if (camera == nullptr) co_return;
  const Vec3 p0 = camera->transform().localPosition();
  const Quat q0 = camera->transform().localRotation();
  float t = 0.0f;
  while (true) {
    // Fetched again after each wait, because the camera object may be gone by then.
    camera = MainCamera.get();
    if (camera == nullptr) co_return;
    Transform& view = camera->transform();
    // t usually steps past 1 instead of landing on it, so the last pass sets the exact pose.
    if (t > 1.0f) {
      view.SetLocalPosition(Vec3::zero());
      view.SetLocalRotation(Quat::Identity());
      co_return;
    }
    // A glide time of zero puts the camera in place at once.
    t = MyCameraSpeed > 0.0f ? t + world().time().deltaTime() / MyCameraSpeed : 2.0f;
    view.SetLocalPosition(Vec3::Lerp(p0, Vec3::zero(), t));
    view.SetLocalRotation(Quat::Lerp(q0, Quat::Identity(), t));
    co_await NextFrame{};
  }
}

// --- shots

void HUDController::ButtonLongRange() {
  Gun* active = MyCamera::ActiveGun(world()).get();
  GameObject* camera_object = MainCamera.get();
  if (active == nullptr || camera_object == nullptr) return;
  auto* camera = camera_object->GetComponent<Camera>();
  if (camera == nullptr) return;
  // Without a crosshair the shot goes where the screen's centre looks.
  Vec2 aim = camera->pixelRect().center();
  if (GameObject* mark = croshair.get()) {
    const Vec3 on_screen = camera->WorldToScreenPoint(mark->transform().position());
    aim = {on_screen.x, on_screen.y};
  }
  const Ray ray = camera->ScreenPointToRay(aim);
  // The mask limits the ray to the Water layer, so ships in the line of sight do not stop it and
  // the target lies on the water.
  const auto hit =
      PhysicsWorld::Of(world()).Raycast(ray.origin, ray.direction, kWaterRayLength, Water);
  // No shot is fired when the ray meets no water within kWaterRayLength, for example when aiming
  // at the sky.
  if (!hit) return;
  active->ShootLongRange(hit->point, false);
}

void HUDController::ButtonShortRange() {
  Gun* active = MyCamera::ActiveGun(world()).get();
  if (active == nullptr) return;
  // Counted before the first shot, so that nothing this shot does to Guns can affect the decision.
  // A group with at least kDoubleShotGuns guns shoots twice for one press.
  const std::size_t guns = active->Guns.size();
  active->ShootShortRange();
  if (guns >= static_cast<std::size_t>(kDoubleShotGuns)) active->ShootShortRange();
}

// Unlike PlaceCamera, this puts the camera at the deck gun's place at once, without a glide, and
// leaves it there.
void HUDController::DeathCamera() {
  MyCamera::ActiveGun(world()) = DeckGun;
  Gun* deck = DeckGun.get();
  GameObject* camera = MainCamera.get();
  if (deck == nullptr || camera == nullptr) return;
  // A running glide would keep pulling the local pose to zero, which is the world's origin once
  // the camera has no parent.
  StopRoutine("Glide");
  Transform& view = camera->transform();
  if (GameObject* place = deck->PlaceForCamera.get()) view.SetParent(&place->transform(), true);
  if (MyCamera* cam = myCam.get()) cam->CameraPivot = deck->GunCameraPivot;
  view.SetLocalPosition(Vec3::zero());
  view.SetLocalRotation(Quat::Identity());
  // Detaching comes last, because the zero pose above is relative to the gun's place. Without a
  // parent the camera no longer follows the ship.
  view.SetParent(nullptr, true);
}

}  // namespace bs

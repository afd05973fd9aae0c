/*
 * Turns finger drags into angles for the active gun group, and turn-button presses into heading
 * points for the ship. Each LateUpdate runs Aim, which follows one finger, adds its movement to
 * rotationX and rotationY, writes them to CameraPivot and then poses the guns from the pivot. The
 * drag state stays in fields between frames, while the active group sits in one slot per world,
 * reached through ActiveGun. The turn methods work out a point and pass it to Steer, which stores
 * it and hands it to the ship.
 */
#include "game/control/my_camera.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "game/control/ui_battle.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/gun.h"

namespace bs {
namespace {

struct ActiveGunSlot {
  Ref<Gun> gun;
};

constexpr const char* kDeckPivotName = "DeckGunCamPivot";
constexpr const char* kBarrelPath = "Cannon Holder/Cannon";

// The pitch and yaw limits lie on both sides of zero, so angles read from a transform must too. A
// pivot at -10 that reads as 350 would otherwise be clamped to MaxPosRotX as soon as a drag began.
float Signed(float degrees) {
  return degrees > MyCamera::kNegativeAngleFrom ? degrees - 360.0f : degrees;
}

}  // namespace

// Returns the slot itself, so a caller switches the group by assigning to the result.
Ref<Gun>& MyCamera::ActiveGun(World& world) {
  return world.Context<ActiveGunSlot>().gun;
}

void MyCamera::Awake() {
  if (!Ship) Ship = &gameObject();
}

void MyCamera::Start() {
  if (UI_Battle* screen = UI_Battle::instance(world())) screen->cam = this;
  CurrentDirection = ShipObject().transform().position();
  if (Camera* main = Camera::Main(world())) {
    MyCam = main;
    main->gameObject().SetActive(true);
  }
  Sensitivity = SecurePrefs::GetFloat(world(), pref_keys::kAIM_SENSITIVITY);
}

GameObject& MyCamera::ShipObject() const {
  return Ship ? *Ship : gameObject();
}

// --- steering

void MyCamera::Steer(Vec3 heading_point) {
  CurrentDirection = heading_point;
  if (auto* ship = ShipObject().GetComponent<ShipController>())
    ship->StartShipRotation(heading_point);
}

// With a level bow the point lies 20 ahead and about 34.6 to starboard: 40 times the cosine and
// sine of 60 degrees.
void MyCamera::newgoright() {
  const Transform& ship = ShipObject().transform();
  Steer(ship.position() +
        (Quat::AngleAxis(kTurnAngle, Vec3::up()) * ship.forward()) * kTurnDistance);
}

void MyCamera::newgoLeft() {
  const Transform& ship = ShipObject().transform();
  Steer(ship.position() +
        (Quat::AngleAxis(-kTurnAngle, Vec3::up()) * ship.forward()) * kTurnDistance);
}

void MyCamera::goright() {
  auto* ship = ShipObject().GetComponent<ShipController>();
  if (ship == nullptr || !ship->DirectionForward) return;
  Steer(ship->DirectionForward->transform().position() + Vec3{-kOfflineTurnOffset, 0.0f, 0.0f});
}

void MyCamera::goLeft() {
  auto* ship = ShipObject().GetComponent<ShipController>();
  if (ship == nullptr || !ship->DirectionForward) return;
  Steer(ship->DirectionForward->transform().position() + Vec3{kOfflineTurnOffset, 0.0f, 0.0f});
}

// --- aiming

void MyCamera::LateUpdate() {
  Aim();
}

void MyCamera::Aim() {
  const Input* input = world().FindSystem<Input>();
  if (input == nullptr) return;
  const std::vector<Touch>& touches = input->touches();
  // The first finger that moves aims until that same finger lifts; a drag over a button aims too.
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::kMoved) {
      if (!buttonDown) {
        setGunStartRot = true;
        buttonDown = true;
        movingTouchId = touch.fingerId;
      }
    } else if (touch.phase == TouchPhase::kEnded || touch.phase == TouchPhase::kCanceled) {
      // A finger the system takes away ends the drag as a lifted one does.
      if (touch.fingerId == movingTouchId) buttonDown = false;
    }
  }
  if (!buttonDown) return;
  bool listed = false;
  // The finger's id stays the same through a drag, but its place in the list can shift when
  // another finger lifts, so the index is looked up again each frame. A finger no longer listed
  // ends the drag.
  for (std::size_t i = 0; i < touches.size(); ++i) {
    if (touches[i].fingerId == movingTouchId) {
      movingIndex = static_cast<int>(i);
      listed = true;
      break;
    }
  }
  if (!listed) {
    buttonDown = false;
    return;
  }
  const Touch& aiming = input->GetTouch(movingIndex);
  const Transform& ship = ShipObject().transform();

  // A drag starts from the pivot's present angles, so the view doesn't jump. Taking the touch
  // position here makes the first frame's movement zero. Without a pivot the flag stays set, and
  // the start is taken once there is one.
  if (setGunStartRot) {
    if (!CameraPivot) return;
    const Vec3 start = CameraPivot->transform().localEulerAngles();
    rotationX = Signed(start.x);
    rotationY = Signed(start.y);
    shipOffsetRotY = ship.eulerAngles().y;
    oldTouchPos = aiming.position;
    setGunStartRot = false;
  }
  GameObject* pivot_object = CameraPivot.get();
  if (pivot_object == nullptr) return;
  Transform& pivot = pivot_object->transform();

  const float height = static_cast<float>(input->screenHeight());
  const Vec2 moved = aiming.position - oldTouchPos;
  // Movement is measured in hundredths of the screen height, so it doesn't depend on resolution.
  // Sensitivity is applied here and again below: 50 pixels on a height of 1000 turn 5 degrees at
  // 1.0, but 1.25 at 0.5.
  const Vec2 d{Sensitivity * (moved.x / height * 100.0f),
               Sensitivity * (moved.y / height * 100.0f)};
  rotationY = Mathf::Clamp(rotationY + Sensitivity * d.x, -MaxRotY, MaxRotY);
  // The raise limit may be written as its size or as a negative angle; either way pitch goes no
  // higher than that.
  rotationX = Mathf::Clamp(rotationX - Sensitivity * d.y, -std::fabs(MaxNegRotX), MaxPosRotX);
  oldTouchPos = aiming.position;

  pivot.SetLocalEulerAngles({rotationX, rotationY, 0.0f});
  // The turn since the drag began is taken off afresh each frame, after the local angles are
  // rewritten from rotationY, so it doesn't pile up.
  const bool deck = pivot_object->name() == kDeckPivotName;
  if (deck) {
    // The deck gun keeps its bearing while the ship turns under it.
    pivot.SetEulerAngles(pivot.eulerAngles() -
                         Vec3{0.0f, ship.eulerAngles().y - shipOffsetRotY, 0.0f});
  }

  Gun* active = ActiveGun(world()).get();
  if (active == nullptr) return;
  // Read back from the pivot because the deck correction changes its yaw but not rotationY; the
  // guns would otherwise point away from the view.
  const float yaw = pivot.localEulerAngles().y;
  const float barrel_pitch = deck ? rotationX - kDeckBarrelPitch : rotationX;
  for (const Ref<GameObject>& gun : active->Guns) {
    GameObject* gun_object = gun.get();
    if (gun_object == nullptr) continue;
    gun_object->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    if (Transform* barrel = gun_object->transform().Find(kBarrelPath)) {
      barrel->SetLocalEulerAngles({barrel_pitch, 0.0f, 0.0f});
    }
  }
}

}  // namespace bs

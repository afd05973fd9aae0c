/*
 * Assembles the tutorial world out of the online battle's parts plus the course data. Spawn points
 * and checkpoint volumes are placed first, then the Tutorial component is given the screen's
 * buttons, the step text, the finger and those spawn points. BattleController gets the same spawn
 * object and the shared battle parts. Both components are registered as services at the end, once
 * their fields are filled in.
 */
#include "scenes/tutorial_scene.h"

#include "content/art/finger_art.h"
#include "content/tutorial/tutorial_layout.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/screen_edges.h"
#include "game/control/ui_battle.h"
#include "game/effects/tips.h"
#include "game/offline/tutorial.h"
#include "game/offline/tutorial_check_point.h"
#include "game/online/battle_controller.h"
#include "game/online/battle_map.h"
#include "game/online/tutorial_lessons.h"
#include "game/ships/battle_control.h"
#include "scenes/online_battle_parts.h"

namespace bs {
namespace {

const Color kStepBand{0.0f, 0.0f, 0.0f, 0.55f};
constexpr int kStepFontSize = 30;
// The finger shows its gestures on the open sea right of the bow.
constexpr Vec2 kFingerOnSea{220, -40};

// Only the yaw is taken from the course data, so whatever is placed this way stands upright.
GameObject* Place(World& world, const char* name, const content::TutorialPlace& place) {
  GameObject* object = world.CreateObject(name);
  object->transform().SetPositionAndRotation(place.position, Quat::Euler(0.0f, place.yaw, 0.0f));
  return object;
}

// Volumes are named from "1" in course order: index 0 becomes "1", index 1 becomes "2". Reordering
// the layout's list therefore renames them.
void BuildCheckPoints(World& world, const content::TutorialLayout& course) {
  for (std::size_t i = 0; i < course.checkpoints.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    GameObject* volume = Place(world, number.c_str(), course.checkpoints[i]);
    // The box is centred half its height above the object, so it stands on the placed point
    // instead of being half sunk below it: with a height of 10 it spans 0 to 10. As a trigger it
    // reports a ship without blocking it.
    volume
        ->AddComponent<BoxCollider>(Vec3{0.0f, course.checkpoint_size.y * 0.5f, 0.0f},
                                    course.checkpoint_size)
        ->SetIsTrigger(true);
    volume->AddComponent<TutorialCheckPoint>();
  }
}

Text* BuildStepText(World& world, GameObject& canvas) {
  Image* band = ui::CreateImage(world, "StepPanel", &canvas, {0, 200}, {900, 110}, kStepBand);
  band->SetCornerRadius(16.0f);
  // The band lies over the battle screen, so it must not take touches meant for what is under it.
  band->SetRaycastTarget(false);
  Text* step = ui::CreateText(world, "StepText", &band->gameObject(), "", {}, {880, 100});
  step->SetAlignment(TextAnchor::kMiddleCenter);
  step->SetColor(Color::white());
  step->SetFontSize(kStepFontSize);
  step->SetFontStyle(FontStyle::kBold);
  // The text is a child of the band, so hiding the band hides both. Whoever shows a step has to
  // activate the band, the parent of the returned text, and not just set the string.
  band->gameObject().SetActive(false);
  return step;
}

// The deck gun's sight stays out of view until the aiming lesson.
void HideCrosshair(World& world) {
  GameObject* camera = world.Find("Main Camera");
  Transform* croshair = camera != nullptr ? camera->transform().Find("Croshair") : nullptr;
  if (croshair == nullptr) return;
  // Only the renderers are switched off; the object's own active flag stays as it was, so showing
  // the sight again means enabling them one by one.
  for (Renderer* look : croshair->gameObject().GetComponentsInChildren<Renderer>(true)) {
    look->SetEnabled(false);
  }
}

// The gun buttons do the tutorial's part of their work beside their own.
void BindGunButtons(Tutorial& tutorial) {
  // An unset gun or one without a Button is skipped silently, so the gun fields must be filled in
  // before this runs. The listeners hold the tutorial by reference, which means it has to live as
  // long as the buttons can be clicked.
  if (auto* deck = tutorial.LrGun ? tutorial.LrGun->GetComponent<Button>() : nullptr) {
    deck->onClick().AddListener([&tutorial] { tutorial.ClickLongRange(); });
  }
  for (const Ref<GameObject>* side : {&tutorial.SlGun, &tutorial.SrGun}) {
    if (auto* broadside = *side ? (*side)->GetComponent<Button>() : nullptr) {
      broadside->onClick().AddListener([&tutorial] { tutorial.ClickShortRange(); });
    }
  }
}

}  // namespace

void BuildTutorialScene(World& world) {
  const content::TutorialLayout& course = content::TutorialCourse();
  const OnlineBattleParts parts = BuildOnlineBattleParts(world, {false, true});
  parts.map->ShowPorts(course.map_index);
  HideCrosshair(world);
  // Nothing to wait for offline: no loading tip.
  if (GameObject* loading = world.Find("Loading")) loading->SetActive(false);

  GameObject* spawn = Place(world, "PlayerSpawnPoint", course.player);
  GameObject* first = Place(world, "Ai1SpawnPoint", course.first_enemy);
  GameObject* left = Place(world, "Ai2SpawnPoint", course.left_junk);
  GameObject* right = Place(world, "Ai3SpawnPoint", course.right_junk);
  BuildCheckPoints(world, course);

  UI_Battle& screen = *parts.screen;
  // The lessons set the ship's speed themselves; the throttle stays full ahead.
  screen.speedHolder->SetValue(1.0f);
  auto* tutorial = parts.scripts->AddComponent<Tutorial>();
  tutorial->Water = world.layers().GetMask({"Water"});
  tutorial->StepText = BuildStepText(world, *parts.canvas);
  tutorial->ShootBtn = screen.ShootBtn;
  tutorial->LrGun = screen.LongRangBtn;
  tutorial->SlGun = screen.ShortRangeLeftBtn;
  tutorial->SrGun = screen.ShortRangeRightBtn;
  GameObject& finger = art::BuildPointingFinger(world, *parts.canvas, "FingerTouch");
  finger.GetComponent<RectTransform>()->SetAnchoredPosition(kFingerOnSea);
  tutorial->FingerTouch = &finger;
  tutorial->PlayerSpawnPoint = spawn;
  tutorial->Ai1SpawnPoint = first;
  tutorial->Ai2SpawnPoint = left;
  tutorial->Ai3SpawnPoint = right;
  // Hiding the buttons does not stop BindGunButtons from finding their Button components, so the
  // listeners are already in place when a lesson shows a gun.
  for (const Ref<GameObject>* hidden : {&screen.ShootBtn, &screen.LongRangBtn,
                                        &screen.ShortRangeLeftBtn, &screen.ShortRangeRightBtn}) {
    if (GameObject* button = hidden->get()) button->SetActive(false);
  }
  BindGunButtons(*tutorial);
  // Comes after the step panel and the finger are created, so the canvas passed in already holds
  // them.
  AnchorToNearEdges(*parts.canvas, kBattleScreenReference);

  auto* controller = parts.scripts->AddComponent<BattleController>();
  controller->IsTutorialScene = true;
  // The very object the Tutorial holds as PlayerSpawnPoint: moving it once moves it for both.
  controller->TutorialSpawnPoint = spawn;
  controller->NetMsg = parts.status;
  controller->MapEndSound = parts.end_sound;
  controller->ui_Battle = parts.screen;
  controller->battleMap = parts.map;
  controller->tips = parts.tips;

  SceneServices& services = world.services();
  // Registered under BattleControl and TutorialLessons, so users of the services need not know the
  // concrete classes.
  services.Provide<BattleControl>(*controller);
  services.Provide<TutorialLessons>(*tutorial);
  ProvideOnlineBattleServices(world, parts);
}

}  // namespace bs

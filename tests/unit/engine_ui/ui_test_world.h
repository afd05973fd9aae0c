#pragma once

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_factory.h"

namespace bs::testing {

// A World with input, an event system and one canvas whose units are screen pixels
// (1280 x 720 screen and reference resolution).
struct UiTestWorld {
  UiTestWorld() {
    ui::InstallUiSystems(world);
    input = &world.System<Input>();
    events = &world.System<EventSystem>();
    input->SetScreenSize(1280, 720);
    canvas = ui::CreateCanvas(world, "Canvas", {1280, 720});
    root = &canvas->gameObject();
  }
  // A point in canvas units from the screen centre, in screen pixels.
  static Vec2 Screen(Vec2 from_center) { return Vec2{640, 360} + from_center; }
  void Step(int frames = 1) { world.StepFrames(frames); }

  World world;
  Input* input = nullptr;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  GameObject* root = nullptr;
};

}  // namespace bs::testing

/*
 * Answers the page's questions through C exports that share one World pointer and one answer
 * string. ExposeTestProbe has to set the pointer first; until then the exports answer with a
 * "none: " text. Each answer replaces the one before, so a caller that needs two must copy the
 * first.
 */
#include "apps/broadside/page_test_probe.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_driver.h"

namespace bs {
namespace {

World* probed = nullptr;
// Has static storage, so the pointer Answer returns outlives the call, as a local string's would
// not.
std::string answer;

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

void ExposeTestProbe(World& world) {
  probed = &world;
}

}  // namespace bs

extern "C" {

// The attribute keeps the linker from dropping a function that no C++ code calls, and extern "C"
// keeps its name unmangled for the page.
EMSCRIPTEN_KEEPALIVE const char* broadside_widget_point(const char* name) {
  if (bs::probed == nullptr || name == nullptr) return bs::Answer("none: the game has not started");
  bs::UiTestDriver driver(*bs::probed);
  const std::optional<bs::Vec2> point = driver.PressPoint(name);
  if (!point) return bs::Answer("none: " + driver.lastError());
  const bs::Rect rect = bs::probed->Find(name)->GetComponent<bs::RectTransform>()->screenRect();
  // std::to_string writes six decimals, so x = 320 and y = 45.5 begin the answer as "320.000000
  // 45.500000".
  return bs::Answer(std::to_string(point->x) + " " + std::to_string(point->y) + " " +
                    std::to_string(rect.width) + " " + std::to_string(rect.height));
}

EMSCRIPTEN_KEEPALIVE const char* broadside_widget_text(const char* name) {
  if (bs::probed == nullptr || name == nullptr) return bs::Answer("none: the game has not started");
  const bs::GameObject* object = bs::probed->Find(name);
  const bs::Text* text = object != nullptr ? object->GetComponent<bs::Text>() : nullptr;
  // A missing object and an object without a Text get this same answer.
  if (text == nullptr) return bs::Answer("none: no label named " + std::string(name));
  return bs::Answer(text->text());
}

EMSCRIPTEN_KEEPALIVE const char* broadside_scene() {
  if (bs::probed == nullptr) return bs::Answer("none: the game has not started");
  return bs::Answer(bs::probed->scenes().activeSceneName());
}

}  // extern "C"

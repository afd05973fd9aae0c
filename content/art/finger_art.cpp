#include "content/art/finger_art.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/offline/tutorial.h"

namespace bs::art {
namespace {

const Color kSkin = Color::FromBytes(255, 222, 190);
const Color kInk = Color::FromBytes(40, 26, 20);
const Color kCuff = Color::FromBytes(40, 90, 170);
constexpr float kOutline = 4.0f;
// How far the hand travels while it drags, either way from the press.
constexpr float kDragReach = 140.0f;
constexpr float kPressDepth = 10.0f;

// One rounded piece of the hand, centred at `at` below the fingertip, over its dark outline.
void Piece(World& world, GameObject& hand, Vec2 at, Vec2 size, Color fill) {
  const float radius = std::min(size.x, size.y) * 0.5f;
  Image* outline = ui::CreateImage(world, "Outline", &hand, at,
                                   {size.x + 2 * kOutline, size.y + 2 * kOutline}, kInk);
  outline->SetCornerRadius(radius + kOutline);
  outline->SetRaycastTarget(false);
  Image* face = ui::CreateImage(world, "Face", &hand, at, size, fill);
  face->SetCornerRadius(radius);
  face->SetRaycastTarget(false);
}

// The outlines all go behind all the faces, so the pieces read as one hand.
void OutlinesBehind(GameObject& hand) {
  std::vector<Transform*> outlines;
  for (Transform* child : hand.transform().children()) {
    if (child->gameObject().name() == "Outline") outlines.push_back(child);
  }
  for (auto it = outlines.rbegin(); it != outlines.rend(); ++it) (*it)->SetAsFirstSibling();
}

// 0 before from, 1 after to, smoothly between.
float Ease(float t, float from, float to) {
  const float s = Mathf::Clamp01((t - from) / (to - from));
  return s * s * (3.0f - 2.0f * s);
}

struct Parts {
  RectTransform* hand;
  RectTransform* ripple;
  Image* ripple_face;
};

Parts PartsOf(GameObject& finger) {
  Parts parts{};
  if (Transform* hand = finger.transform().Find("Hand")) {
    parts.hand = hand->gameObject().GetComponent<RectTransform>();
  }
  if (Transform* ripple = finger.transform().Find("Ripple")) {
    parts.ripple = ripple->gameObject().GetComponent<RectTransform>();
    parts.ripple_face = ripple->gameObject().GetComponent<Image>();
  }
  return parts;
}

void PoseRipple(const Parts& parts, Vec2 at, float size, float alpha) {
  if (parts.ripple == nullptr) return;
  parts.ripple->SetAnchoredPosition(at);
  parts.ripple->SetSizeDelta({size, size});
  parts.ripple_face->SetCornerRadius(size * 0.5f);
  parts.ripple_face->SetColor({1.0f, 1.0f, 1.0f, alpha});
}

// The tap: the hand comes down onto the glass, the ripple spreads from the fingertip and fades,
// the hand lifts.
void PoseTap(GameObject& finger, float t) {
  const Parts parts = PartsOf(finger);
  const float cycle = t - static_cast<float>(static_cast<int>(t));
  const float press = Ease(cycle, 0.15f, 0.35f) - Ease(cycle, 0.5f, 0.7f);
  if (parts.hand != nullptr) parts.hand->SetAnchoredPosition({0.0f, 30.0f - 30.0f * press});
  const float spread = Ease(cycle, 0.35f, 0.9f);
  PoseRipple(parts, {}, 20.0f + 70.0f * spread, cycle > 0.35f ? 0.6f * (1.0f - spread) : 0.0f);
}

// The drag: press, carry the finger across and back, lift; the touch mark goes with it.
void PoseDrag(GameObject& finger, float t) {
  const Parts parts = PartsOf(finger);
  const float cycle = t - static_cast<float>(static_cast<int>(t));
  const float down = Ease(cycle, 0.0f, 0.12f) - Ease(cycle, 0.82f, 0.94f);
  const float x = -kDragReach + 2.0f * kDragReach * (Ease(cycle, 0.15f, 0.75f));
  const float lift = Ease(cycle, 0.94f, 1.0f);
  const float across = x * (1.0f - lift) + -kDragReach * lift;
  if (parts.hand != nullptr) {
    parts.hand->SetAnchoredPosition({across, 30.0f - (30.0f - kPressDepth) * down - kPressDepth});
  }
  PoseRipple(parts, {across, 0.0f}, 44.0f, 0.55f * down);
}

}  // namespace

GameObject& BuildPointingFinger(World& world, GameObject& parent, const char* name) {
  RectTransform* root = ui::CreateElement(world, name, &parent, {}, {10, 10});
  GameObject& finger = root->gameObject();
  Image* ripple = ui::CreateImage(world, "Ripple", &finger, {}, {40, 40}, Color::white());
  ripple->SetRaycastTarget(false);

  GameObject& hand = ui::CreateElement(world, "Hand", &finger, {0, 30}, {10, 10})->gameObject();
  // Drawn below the fingertip, which is the hand's own place.
  Piece(world, hand, {0, -42}, {30, 84}, kSkin);     // the pointing finger
  Piece(world, hand, {-30, -104}, {24, 50}, kSkin);  // the thumb
  Piece(world, hand, {16, -110}, {80, 74}, kSkin);   // the palm
  Piece(world, hand, {26, -72}, {24, 30}, kSkin);    // folded fingers' knuckles
  Piece(world, hand, {48, -78}, {22, 28}, kSkin);
  Piece(world, hand, {18, -160}, {76, 30}, kCuff);  // the sleeve's cuff
  OutlinesBehind(hand);

  auto* animator = finger.AddComponent<Animator>();
  animator->AddState({std::string(Tutorial::kTapClip), 1.2f, true, 1.0f, PoseTap, {}});
  animator->AddState({std::string(Tutorial::kDragClip), 2.4f, true, 1.0f, PoseDrag, {}});
  finger.SetActive(false);
  return finger;
}

}  // namespace bs::art

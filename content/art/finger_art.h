#pragma once

namespace bs {

class GameObject;
class World;

namespace art {

// The tutorial's pointing finger: a hand drawn in outlined rounded shapes whose fingertip is the
// element's own place, over a ripple where the finger touches the glass. Its Animator has two
// looping clips: "FingerTouch", a tap (the hand presses and the ripple spreads), and
// "ClickAndDrag", a press carried across the screen and lifted. It never takes pointers, so the
// taps and drags it shows reach the sea and the buttons under it. Made hidden.
GameObject& BuildPointingFinger(World& world, GameObject& parent, const char* name);

}  // namespace art
}  // namespace bs

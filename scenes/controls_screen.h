#pragma once

namespace bs {

class Animator;
class GameObject;
class MainMenu;
class World;

// The controls screen of the menu's settings: copies of the four battle buttons to drag into
// place, the button size slider and the aim sensitivity slider. Answers the screen's window.
Animator* BuildControlsScreen(World& w, MainMenu& menu, GameObject* root);

}  // namespace bs

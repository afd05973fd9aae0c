#pragma once

namespace bs {

class GameObject;
class MainMenu;
class World;

// The sign-in switch and the achievements button on the main panel, the achievements window,
// and the cloud save on the menu object; the scene provides the cloud save and the
// achievements panel as services. A finished name entry also signs in when signed out.
void BuildCloudSaveWidgets(World& w, MainMenu& menu, GameObject* scripts, GameObject* root,
                           GameObject* main);

}  // namespace bs

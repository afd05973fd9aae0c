#pragma once

namespace bs {

class BattleMap;
class GameObject;
class MainMenu;
class World;

// The main menu's shipyard (the ship shop with its upgrade and gun windows), the ship-selection
// and port-selection panels, on the menu's canvas; their scripts on the menu object. The
// shipyard takes the place named "ShopShipsPanel"; the scene provides the ship shop and the gun
// shop as services.
void BuildShopPanels(World& w, MainMenu& menu, BattleMap& map, GameObject* scripts,
                     GameObject* root);

}  // namespace bs

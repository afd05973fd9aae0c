#pragma once

#include <string>
#include <vector>

#include "engine/core/object_ref.h"

namespace bs {

class GameObject;
class Text;
class World;

// What the ship-selection and the port-selection panels share: entries bought by index under
// a plain flag ("ship" or "map" followed by the index, 1 = bought), entry 0 always owned, a lock
// image per entry, a use button for an owned entry and a buy button for the others.
namespace selection_panel {

bool Owned(World& world, const std::string& key);
// Entry 0 is the one every player has.
void OwnFirst(World& world, const std::string& key);
// Lock i shows exactly when entry i is not bought.
void RefreshLocks(World& world, const std::vector<Ref<GameObject>>& locks,
                  std::string (*key_of)(int));
void ShowButtons(GameObject* use, GameObject* buy, bool owned);
// With too little gold the device vibrates and nothing changes; otherwise the price is taken
// and the flag set in one save, and the menu's gold labels are shown again. Returns whether it
// was bought.
bool Buy(World& world, const std::string& key, int price);

}  // namespace selection_panel
}  // namespace bs

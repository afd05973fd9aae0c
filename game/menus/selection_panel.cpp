/*
 * Keeps the bought flags in the preferences and sets locks and buttons by them; the panels pass in
 * the key, or a function that makes it from an index.
 */
#include "game/menus/selection_panel.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/preferences.h"
#include "game/data/gold_purchase.h"
#include "game/data/pref_keys.h"
#include "game/menus/main_menu.h"

namespace bs::selection_panel {

bool Owned(World& world, const std::string& key) {
  return Preferences::Of(world).GetInt(key, pref_keys::kPanelFlagDefault) == 1;
}

void OwnFirst(World& world, const std::string& key) {
  Preferences::Of(world).SetInt(key, 1);
}

void RefreshLocks(World& world, const std::vector<Ref<GameObject>>& locks,
                  std::string (*key_of)(int)) {
  for (std::size_t i = 0; i < locks.size(); ++i) {
    // An empty slot is skipped but still counted, so lock i keeps matching entry i.
    if (GameObject* lock = locks[i].get()) {
      lock->SetActive(!Owned(world, key_of(static_cast<int>(i))));
    }
  }
}

void ShowButtons(GameObject* use, GameObject* buy, bool owned) {
  if (use != nullptr) use->SetActive(owned);
  if (buy != nullptr) buy->SetActive(!owned);
}

bool Buy(World& world, const std::string& key, int price) {
  // The flag is set inside the callback, so that it belongs to the purchase and is not a separate
  // step after it.
  const bool bought =
      BuyWithGold(world, price, key, [&] { Preferences::Of(world).SetInt(key, 1); });
  if (!bought) {
    Device::Of(world).Vibrate();
    return false;
  }
  // Without a menu only the label refresh is left out; the purchase stands.
  if (MainMenu* menu = world.Find<MainMenu>()) menu->UpdateName();
  return true;
}

}  // namespace bs::selection_panel

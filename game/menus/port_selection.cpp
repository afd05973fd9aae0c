/*
 * Shows one port at a time with its name, its price and either the use or the buy button, and buys
 * the port on show. buythismap acts on the index that portSet last accepted, so a port has to be
 * shown before it can be bought. Flags, locks and payment go through selection_panel.
 */
#include "game/menus/port_selection.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/data/pref_keys.h"
#include "game/menus/selection_panel.h"

namespace bs {

void portselectionnew::Start() {
  selection_panel::ShowButtons(UsethisPortButton.get(), BuyPortButton.get(), true);
  // The flag is written before RefreshLocks reads it, so the lock of port 0 is hidden from the
  // start.
  selection_panel::OwnFirst(world(), pref_keys::MapPanelKeyName(0));
  RefreshLocks();
}

void portselectionnew::RefreshLocks() {
  selection_panel::RefreshLocks(world(), Locks, &pref_keys::MapPanelKeyName);
}

void portselectionnew::portSet(int i) {
  // The price list decides which ports exist; a shorter name list only leaves the previous name
  // standing.
  if (i < 0 || i >= static_cast<int>(pricesofports.size())) {
    world().log().Error("portselectionnew: no port at index " + std::to_string(i));
    return;
  }
  index = i;
  if (NameOfPort && i < static_cast<int>(Namesofports.size())) {
    NameOfPort->SetText(Namesofports[static_cast<std::size_t>(i)]);
  }
  const bool owned = selection_panel::Owned(world(), pref_keys::MapPanelKeyName(i));
  selection_panel::ShowButtons(UsethisPortButton.get(), BuyPortButton.get(), owned);
  if (!owned && PriceofPort) {
    PriceofPort->SetText(std::to_string(pricesofports[static_cast<std::size_t>(i)]));
  }
}

bool portselectionnew::buythismap() {
  if (index < 0 || index >= static_cast<int>(pricesofports.size())) return false;
  const bool bought = selection_panel::Buy(world(), pref_keys::MapPanelKeyName(index),
                                           pricesofports[static_cast<std::size_t>(index)]);
  if (bought) selection_panel::ShowButtons(UsethisPortButton.get(), BuyPortButton.get(), true);
  RefreshLocks();
  return bought;
}

}  // namespace bs

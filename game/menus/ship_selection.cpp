/*
 * Shows one ship's figures, price and use or buy button, buys it, and stores the chosen one as the
 * current ship. The figures come from parallel lists indexed by ship, and portSet moves the index
 * that usethisship and buythismap then act on. Flags, locks and payment go through
 * selection_panel.
 */
#include "game/menus/ship_selection.h"

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/pref_keys.h"
#include "game/menus/selection_panel.h"

namespace bs {
namespace {

// Gives nullptr for an index outside the list, which SetLabel and Fill take as a reason to leave
// their widget alone, so the lists may differ in length. The pointer leads into the list and holds
// only while the list is unchanged.
template <class T>
const T* At(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

void SetLabel(Text* label, const std::string* value, std::string_view unit) {
  // The unit brings its own leading space: "120" with " m" becomes "120 m".
  if (label != nullptr && value != nullptr) label->SetText(*value + std::string(unit));
}

void Fill(Image* bar, const float* amount) {
  if (bar != nullptr && amount != nullptr) bar->SetFillAmount(*amount);
}

}  // namespace

void shipselection::Start() {
  selection_panel::ShowButtons(UsethisshipButton.get(), BuyshipButton.get(), true);
  // Has to come before RefreshLocks, which reads this flag to hide the lock of ship 0.
  selection_panel::OwnFirst(world(), pref_keys::ShipPanelKeyName(0));
  RefreshLocks();
  ShowDetails(index);
}

void shipselection::RefreshLocks() {
  selection_panel::RefreshLocks(world(), Locks, &pref_keys::ShipPanelKeyName);
}

void shipselection::ShowDetails(int i) {
  SetLabel(displacement.get(), At(Displacements, i), " f");
  SetLabel(length.get(), At(Lengths, i), " m");
  SetLabel(firerate.get(), At(amountoffires, i), " /s");
  SetLabel(health.get(), At(healths, i), " HP");
  Fill(speedimg.get(), At(speeds, i));
  Fill(rotationimg.get(), At(rotations, i));
  Fill(reloadimg.get(), At(reload, i));
}

void shipselection::portSet(int i) {
  // A ship exists if it has a price, which also lets the price be dereferenced further down
  // without another test.
  if (At(pricesofships, i) == nullptr) {
    world().log().Error("shipselection: no ship at index " + std::to_string(i));
    return;
  }
  index = i;
  ShowDetails(i);
  if (const std::string* name = At(Namesofships, i); name != nullptr && NameOfship) {
    NameOfship->SetText(*name);
  }
  const bool owned = selection_panel::Owned(world(), pref_keys::ShipPanelKeyName(i));
  selection_panel::ShowButtons(UsethisshipButton.get(), BuyshipButton.get(), owned);
  if (!owned && Priceofship) Priceofship->SetText(std::to_string(*At(pricesofships, i)));
}

void shipselection::usethisship() {
  Preferences::Of(world()).SetInt(pref_keys::kCurrentShipSelected.name, index);
}

bool shipselection::buythismap() {
  const int* price = At(pricesofships, index);
  if (price == nullptr) return false;
  const bool bought = selection_panel::Buy(world(), pref_keys::ShipPanelKeyName(index), *price);
  if (bought) selection_panel::ShowButtons(UsethisshipButton.get(), BuyshipButton.get(), true);
  RefreshLocks();
  return bought;
}

}  // namespace bs

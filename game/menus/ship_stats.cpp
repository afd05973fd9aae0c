/*
 * Keeps two name lists, owned and for sale, built from the ownership flags, and shows one showcase
 * model at a time. The browsing and buying paths end in ShowShip, which swaps the models, hands
 * over the route and the camera, and records the result in TrenutniBrodGO. RefreshRows reads that
 * reference, so it has to run after ShowShip to describe the new ship. A purchase changes the
 * flags first, then rebuilds the lists, then tells the listeners. Stepping through owned ships
 * also changes the current ship, while stepping through those for sale only changes the display.
 */
#include "game/menus/ship_stats.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/accounts/usage_events.h"
#include "game/data/gold_purchase.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "game/menus/buy_guns.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_ship.h"
#include "game/menus/purchase_notification.h"
#include "game/menus/shop_row.h"
#include "game/menus/upgrade.h"

namespace bs {
namespace {

constexpr std::string_view kWayPointsName = "MainMenuWayPoints";
// The ships whose purchase the usage events count.
constexpr std::array<std::string_view, 3> kMarkerShips = {"greek_scout", "chinese_junk", "nina"};

// A label the scene does not provide is skipped, so callers pass their references unchecked.
void SetLabel(Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

std::string Highlighted(std::string_view before, const std::string& number,
                        std::string_view after) {
  return std::string(before) + "<b><color=navy>" + number + "</color></b>" + std::string(after);
}

// The second addition keeps a backward step from going negative: with 5 ships, index 0 and step -1
// give -1, then 4, while index 4 and step 1 give 0. The count must not be 0, so both callers
// return early on an empty list.
int Wrap(int index, int step, int count) {
  return ((index + step) % count + count) % count;
}

// std::clamp needs its lower bound to be no greater than its upper one, hence the inner max: a
// maximum of -1 becomes 0. A value of 12 against a maximum of 10 is shown as 10.
std::string ClampedText(float value, float maximum) {
  return SecurePrefs::FloatText(std::clamp(value, 0.0f, std::max(0.0f, maximum)));
}

}  // namespace

// Counts 1 to 3 name themselves, so 2 gives "2. Ship". Any other count, such as 0 after buying a
// ship outside kMarkerShips with none of those owned, gives "5. Ship".
std::string ShipStats::PurchaseEventName(int marker_ships_owned) {
  if (marker_ships_owned >= 1 && marker_ships_owned <= 3) {
    return std::to_string(marker_ships_owned) + ". Ship";
  }
  return "5. Ship";
}

// The names are copied in catalogue order, which lets StartRoutineBody pair them with AllShips by
// position and ShowShipByIndex take a catalogue index.
void ShipStats::Awake() {
  allnewShips.clear();
  for (const CatalogueShip& ship : ShipCatalogue::kShips) allnewShips.emplace_back(ship.name);
  BuildLists();
}

// ClickBuyShip and the Upgrade rows raise this notification, so a purchase made in either place
// brings the rows and the menu's name up to date. OnDisable must undo the subscription, as the
// callback uses this object.
void ShipStats::OnEnable() {
  world().Context<PurchaseNotification>().Subscribe(*this, [this] {
    RefreshRows();
    if (MainMenu* menu = world().Find<MainMenu>()) menu->UpdateName();
  });
}

void ShipStats::OnDisable() {
  world().Context<PurchaseNotification>().Unsubscribe(*this);
}

void ShipStats::Start() {
  StartRoutine("ShipStatsStart", StartRoutineBody());
}

Routine ShipStats::StartRoutineBody() {
  co_await NextFrame{};
  mainMenuWayPoints = world().Find(kWayPointsName);
  allShips.clear();
  // Name i belongs to model i, so AllShips must follow the catalogue order. The loop stops at the
  // shorter list; a name left without a model is later reported by ShowShip.
  for (std::size_t i = 0; i < allnewShips.size() && i < AllShips.size(); ++i) {
    allShips[allnewShips[i]] = AllShips[i];
  }
  // The model the menu put on show is where the shop's ship starts from.
  for (const Ref<MainMenuShip>& model : AllShips) {
    // With several active models the last one wins, and ShowShip hides the others. With none
    // active the reference is left alone, and if it is empty ShowShip takes its first-show branch.
    if (model && model->gameObject().activeSelf()) TrenutniBrodGO = model;
  }
  // The start-up's own choice is silent, as the menu's other start-up settings are.
  ShowShipByIndex(Preferences::Of(world()).GetInt(pref_keys::kCurrentShipSelected.name,
                                                  pref_keys::kCurrentShipSelected.default_value));
}

// The first catalogue ship counts as owned without a look at its flag, so UnlockedShips has at
// least one entry. The index for sale returns to 0 and the owned index ends on the last owned
// ship: with ships 0, 2 and 3 owned it is 2.
void ShipStats::BuildLists() {
  World& w = world();
  UnlockedShips = {std::string(ShipCatalogue::kShips[0].name)};
  lockedShips.clear();
  lockedShipsIndex = 0;
  unlockedShipsIndex = 0;
  for (std::size_t i = 1; i < ShipCatalogue::kShips.size(); ++i) {
    const std::string name(ShipCatalogue::kShips[i].name);
    if (ShipCatalogue::IsOwned(w, name)) {
      UnlockedShips.push_back(name);
      ++unlockedShipsIndex;
    } else {
      lockedShips.push_back(name);
    }
  }
}

void ShipStats::Click() {
  if (MainMenu* menu = world().Find<MainMenu>()) menu->clicksound();
}

void ShipStats::BuySound() {
  if (MainMenu* menu = world().Find<MainMenu>()) menu->buybuttonclicksound();
}

void ShipStats::ClickShowShipnew(int index) {
  Click();
  ShowShipByIndex(index);
}

// An index outside the catalogue is logged and changes nothing. The upgrade rows are refreshed
// only for an owned ship; for one still for sale they keep their previous contents.
void ShipStats::ShowShipByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(allnewShips.size())) {
    world().log().Error("ShipStats: no ship at index " + std::to_string(index));
    return;
  }
  lockedShipsIndex = index;
  CurrentLockedShipName = allnewShips[static_cast<std::size_t>(index)];
  ShowShip(CurrentLockedShipName);
  ShipCatalogue::SetTrenutniBrod(world(), CurrentLockedShipName);
  if (ShipCatalogue::IsOwned(world(), CurrentLockedShipName)) RefreshRows();
}

// Reads the same preference as the start-up does, but goes through the click handler and so plays
// the sound.
void ShipStats::setupcurrentship() {
  ClickShowShipnew(Preferences::Of(world()).GetInt(pref_keys::kCurrentShipSelected.name,
                                                   pref_keys::kCurrentShipSelected.default_value));
}

// StepLocked leaves the current ship alone, so this brings it back on show after a look at the
// ships for sale.
void ShipStats::ShowMyShip() {
  ShowShip(ShipCatalogue::TrenutniBrod(world()));
  RefreshRows();
}

void ShipStats::ShowShip(const std::string& name) {
  World& w = world();
  w.log().Info("InstantiateShip=" + name);
  const auto found = allShips.find(name);
  MainMenuShip* model = found != allShips.end() ? found->second.get() : nullptr;
  // Returning before anything is touched keeps the previous ship, its camera and its texts on show
  // when a name has no model.
  if (model == nullptr) {
    w.log().Error("ShipStats: no showcase model of \"" + name + "\"");
    return;
  }
  GameObject* points = mainMenuWayPoints.get();
  MainMenuShip* old = TrenutniBrodGO.get();
  Camera* camera = Camera::Main(w);
  // First show: the ship is placed at the first way point and gets the whole route, with its index
  // at 0. Without way points it stays where the scene put it. When the wanted model is already
  // shown neither branch runs, but the texts and the buy button below are still updated.
  if (old == nullptr) {
    model->gameObject().SetActive(true);
    if (points != nullptr && points->transform().childCount() > 0) {
      const Transform& first = *points->transform().GetChild(0);
      model->transform().SetPositionAndRotation(first.position(), first.rotation());
      model->WayPoints.clear();
      for (int i = 0; i < points->transform().childCount(); ++i) {
        model->WayPoints.emplace_back(&points->transform().GetChild(i)->gameObject());
      }
      model->WayPointsIndex = 0;
    }
  } else if (old != model) {
    // The camera hangs under the shown ship's pivot: it moves to the new ship with the same
    // place below the pivot, and the new ship goes on where the old one was.
    Vec3 camera_position;
    Quat camera_rotation = Quat::Identity();
    const bool carried = camera != nullptr && camera->transform().parent() != nullptr;
    if (carried) {
      // The local place is read before the detach, because afterwards it would no longer be
      // relative to the pivot. The detach must come before the old ship is deactivated, or the
      // camera would be switched off along with its parent.
      camera_position = camera->transform().localPosition();
      camera_rotation = camera->transform().localRotation();
      camera->transform().SetParent(nullptr, true);
    }
    const Vec3 position = old->transform().position();
    const Quat rotation = old->transform().rotation();
    GameObject* old_pivot = old->CameraPivot.get();
    const Quat pivot_rotation =
        old_pivot != nullptr ? old_pivot->transform().localRotation() : Quat::Identity();
    old->gameObject().SetActive(false);
    model->gameObject().SetActive(true);
    model->transform().SetPositionAndRotation(position, rotation);
    // Route and index travel together, so the new ship heads for the same way point as the old one
    // did.
    model->WayPoints = old->WayPoints;
    model->WayPointsIndex = old->WayPointsIndex;
    // The pivot's turn is carried over too, so the view keeps its angle. A model without a pivot
    // leaves the camera detached.
    if (GameObject* pivot = model->CameraPivot.get()) {
      pivot->transform().SetLocalRotation(pivot_rotation);
      if (carried) {
        camera->transform().SetParent(&pivot->transform(), false);
        camera->transform().SetLocalPosition(camera_position);
        camera->transform().SetLocalRotation(camera_rotation);
      }
    }
  }
  // Catches models that were active without being the recorded one, so that a single ship remains
  // visible.
  for (const Ref<MainMenuShip>& other : AllShips) {
    if (other && other.get() != model) other->gameObject().SetActive(false);
  }
  TrenutniBrodGO = model;
  ShowTexts(*model, name);
  if (Button* buy = BuyShipForGold.get()) {
    buy->gameObject().SetActive(!ShipCatalogue::IsOwned(w, name));
  }
}

void ShipStats::ShowTexts(const MainMenuShip& model, const std::string& name) {
  const std::string shown = ShipCatalogue::ShownName(name);
  // Written as a bare integer because ClickBuyShip reads the price back from this label; a unit or
  // separator here would make ParsePrice refuse it and block the purchase.
  SetLabel(ShipsPrice.get(), std::to_string(model.ShipPrice));
  SetLabel(ShipName.get(), shown);
  SetLabel(MyShipName.get(), shown);
  SetLabel(MaxSpeed.get(), Highlighted("MAX ", SecurePrefs::FloatText(model.MaxSpeed), " Km/h"));
  SetLabel(MaxRotationsSpeed.get(),
           Highlighted("MAX ", SecurePrefs::FloatText(model.MaxRotSpeed), " Deg/s"));
  SetLabel(MaxHealth.get(), Highlighted("MAX ", SecurePrefs::FloatText(model.MaxHealth), " HP"));
  SetLabel(MaxLongRangeGuns.get(),
           Highlighted("GUNS ", std::to_string(model.MaxNumbLongRangeGuns), ""));
  SetLabel(MaxShortRangeGuns.get(),
           Highlighted("GUNS ", std::to_string(model.MaxNumbShortRangeGuns), ""));
}

// Works on the model recorded by ShowShip and does nothing while there is none. Rows, button
// groups and the gun shop are each optional.
void ShipStats::RefreshRows() {
  const MainMenuShip* model = TrenutniBrodGO.get();
  if (model == nullptr) return;
  maxSpeed = model->MaxSpeed;
  maxRotSpeed = model->MaxRotSpeed;
  maxHealth = model->MaxHealth;
  Upgrade* speed = CurrentSpeed.get();
  Upgrade* turn = CurrentRotSpeed.get();
  Upgrade* health = CurrentHealth.get();
  // The maxima must be set before ShowUpgrade, which works out the number of steps and whether the
  // row is complete from MaxValue.
  if (speed != nullptr) speed->MaxValue = maxSpeed;
  if (turn != nullptr) turn->MaxValue = maxRotSpeed;
  if (health != nullptr) health->MaxValue = maxHealth;
  for (Upgrade* row : {speed, turn, health}) {
    if (row != nullptr) row->ShowUpgrade();
  }
  if (GameObject* buttons = ShipStatsButtons.get()) {
    if (speed != nullptr) {
      shop_row::SetText(*buttons, "Speed/Button/Text",
                        ClampedText(speed->Value(), maxSpeed) + " Km/h");
    }
    if (turn != nullptr) {
      shop_row::SetText(*buttons, "RotationSpeed/Button/Text",
                        ClampedText(turn->Value(), maxRotSpeed) + " Deg/s");
    }
    if (health != nullptr) {
      shop_row::SetText(*buttons, "Health/Button/Text",
                        ClampedText(health->Value(), maxHealth) + " Hp");
    }
  }
  if (GameObject* guns = GunStatsButtons.get()) {
    shop_row::SetText(*guns, "LongLarange/Button/Text",
                      std::to_string(model->MaxNumbLongRangeGuns));
    shop_row::SetText(*guns, "ShortRange/Button/Text",
                      std::to_string(model->MaxNumbShortRangeGuns));
  }
  if (BuyGuns* gun_shop = world().Find<BuyGuns>()) gun_shop->UpdateBuyGunsButtons();
}

// Starts again from the first ship for sale and leaves the current ship unchanged. With nothing
// for sale the ship on show stays.
void ShipStats::ShowLockedShips() {
  Click();
  lockedShipsIndex = 0;
  if (lockedShips.empty()) {
    world().log().Info("ShipStats: every ship is owned; none for sale");
    return;
  }
  ShowShip(lockedShips.front());
}

void ShipStats::StepLocked(int step) {
  Click();
  if (lockedShips.empty()) return;
  lockedShipsIndex = Wrap(lockedShipsIndex, step, static_cast<int>(lockedShips.size()));
  ShowShip(lockedShips[static_cast<std::size_t>(lockedShipsIndex)]);
}

// The choice is saved as the current ship at once. RefreshRows comes last since it reads the model
// that ShowShip records.
void ShipStats::StepUnlocked(int step) {
  Click();
  if (UnlockedShips.empty()) return;
  unlockedShipsIndex = Wrap(unlockedShipsIndex, step, static_cast<int>(UnlockedShips.size()));
  const std::string& name = UnlockedShips[static_cast<std::size_t>(unlockedShipsIndex)];
  ShipCatalogue::SetTrenutniBrod(world(), name);
  ShowShip(name);
  RefreshRows();
}

void ShipStats::ClickNextLockedShip() {
  StepLocked(1);
}

void ShipStats::ClickPreviousLockedShip() {
  StepLocked(-1);
}

void ShipStats::ClickNextUnlockedShip() {
  StepUnlocked(1);
}

void ShipStats::ClickPreviousUnlockedShip() {
  StepUnlocked(-1);
}

// The price comes from the label and the name from the list for sale, so both are checked against
// the ship on show before any gold is spent.
bool ShipStats::ClickBuyShip() {
  World& w = world();
  Click();
  const std::optional<int> price =
      shop_row::ParsePrice(ShipsPrice ? ShipsPrice->text() : std::string());
  const MainMenuShip* shown = TrenutniBrodGO.get();
  // The comparison uses the model's object name, so each showcase object must be named exactly
  // like its catalogue entry.
  if (!price || shown == nullptr || lockedShipsIndex < 0 ||
      lockedShipsIndex >= static_cast<int>(lockedShips.size()) ||
      lockedShips[static_cast<std::size_t>(lockedShipsIndex)] != shown->gameObject().name()) {
    // Only the ship for sale on show is sold, at the price shown with it.
    w.log().Error("ShipStats: no ship for sale on show; nothing bought");
    return false;
  }
  // A copy, not a reference: BuildLists clears lockedShips further down while the name is still in
  // use.
  const std::string name = lockedShips[static_cast<std::size_t>(lockedShipsIndex)];
  const bool bought = BuyWithGold(w, *price, name, [&] {
    ShipCatalogue::SetOwned(w, name);
    ShipCatalogue::SetTrenutniBrod(w, name);
  });
  if (!bought) {
    Click();
    return false;
  }
  BuySound();
  ShowShip(name);
  // Counted after the purchase, so a marker ship just bought is included: buying one with another
  // already owned reports "2. Ship".
  int markers = 0;
  for (std::string_view marker : kMarkerShips) markers += ShipCatalogue::IsOwned(w, marker) ? 1 : 0;
  const std::string event = PurchaseEventName(markers);
  UsageEvents::Of(w).Report(event, {{"ShipsName", name}});
  w.log().Info(event + "  " + name);
  // The lists are rebuilt before the notification goes out, so listeners find the bought ship
  // among the owned ones.
  BuildLists();
  w.Context<PurchaseNotification>().Raise();
  if (MainMenu* menu = w.Find<MainMenu>()) menu->ClickBackButton();
  RefreshRows();
  return true;
}

void ShipStats::UpdateLoadedData() {
  StartRoutine("UpdateLoadedData", LoadedDataRoutine());
}

Routine ShipStats::LoadedDataRoutine() {
  BuildLists();
  if (!UnlockedShips.empty()) {
    // BuildLists has just put the index on the last owned ship, so that is the ship made current;
    // the clamp keeps the index inside the list.
    const std::string name = UnlockedShips[static_cast<std::size_t>(
        std::clamp(unlockedShipsIndex, 0, static_cast<int>(UnlockedShips.size()) - 1))];
    ShipCatalogue::SetTrenutniBrod(world(), name);
    ShowShip(name);
    RefreshRows();
  }
  co_await NextFrame{};
}

}  // namespace bs

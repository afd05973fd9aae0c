/*
 * Builds the shipyard panel and what opens from it: three upgrade windows, the fleet panel and the
 * port panel. BuildShopPanels creates the shop panel and ShipStats first, because the three
 * builders it then calls hang their opening buttons on that panel and two of them use that script.
 * The scripts receive the widgets they update, while button callbacks hold plain pointers to
 * scripts, menu and panels, so these must live as long as the buttons. Fleet and port panels take
 * turns with the shop: opening one hides it, closing brings it back.
 */
#include "scenes/shop_panels.h"

#include <string>

#include "content/menus/shop_content.h"
#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/menus/buy_guns.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_ship.h"
#include "game/menus/port_selection.h"
#include "game/menus/ship_selection.h"
#include "game/menus/ship_stats.h"
#include "game/menus/upgrade.h"
#include "game/online/battle_map.h"
#include "scenes/menu_widgets.h"

namespace bs {
namespace {

using namespace menu_widgets;

const Color kCaption{0.7f, 0.8f, 0.9f, 1.0f};
const Color kStepFull{1.0f, 0.78f, 0.25f, 1.0f};
const Color kStepEmpty{0.2f, 0.28f, 0.38f, 0.9f};
// Black at 0.6 alpha, so the entry's number still shows through its lock.
const Color kLockColor{0.0f, 0.0f, 0.0f, 0.6f};

// Steps through count entries and wraps at both ends. C++ % keeps the sign of its left operand, so
// a step back from the first entry needs the added count: index 0, step -1, count 4 gives -1, then
// 3, and the last % leaves 3. From index 3, step 1 gives 0. count must not be zero.
int Wrap(int index, int step, int count) {
  return ((index + step) % count + count) % count;
}

// A row of the upgrade or gun shop: its title, step indicators, value, step, price button and
// the "Max" shown once complete.
GameObject* ShopRow(World& w, const std::string& name, GameObject* parent, float y,
                    std::string_view title, int indicators, std::function<void()> buy) {
  GameObject* row = &ui::CreateElement(w, name, parent, {0, y}, {940, 64})->gameObject();
  Label(w, "Title", row, std::string(title), {-380, 0}, {170, 40}, 18, kCaption);
  GameObject* full = &ui::CreateElement(w, "UpgradeFieldsFull", row, {}, {940, 64})->gameObject();
  GameObject* empty = &ui::CreateElement(w, "UpgradeFieldsEmty", row, {}, {940, 64})->gameObject();
  // Each step has two squares at the same spot, one in either group, both named by the step's
  // index, so the active one decides whether the step looks full or empty. Centres are 26 apart
  // and squares 20 wide, which leaves a gap of 6: step 0 stands at -270, step 1 at -244.
  for (int i = 0; i < indicators; ++i) {
    const Vec2 at{-270.0f + 26.0f * static_cast<float>(i), 0.0f};
    ui::CreateImage(w, std::to_string(i), empty, at, {20, 34}, kStepEmpty)->SetCornerRadius(4);
    ui::CreateImage(w, std::to_string(i), full, at, {20, 34}, kStepFull)->SetCornerRadius(4);
  }
  // The squares start switched off one by one while their groups stay active, so a new row shows
  // no steps until a script activates the squares it needs.
  for (Transform* group : {&full->transform(), &empty->transform()}) {
    for (int i = 0; i < group->childCount(); ++i) group->GetChild(i)->gameObject().SetActive(false);
  }
  Label(w, "Value", row, "", {150, 0}, {90, 40}, 24);
  Label(w, "UpgradeAmount", row, "", {235, 0}, {70, 40}, 18, kCaption);
  // buy is moved into the button and must not be used after this. UpgradeRow looks this child up
  // by the name "Button", so the two names have to change together.
  Button* button =
      MenuButton(w, "Button", row, "", {365, 0}, {150, 52}, std::move(buy), 20, kAccentColor);
  // A child of the button, so the price disappears along with it.
  Label(w, "UpgradeCost", &button->gameObject(), "", {}, {150, 52}, 22);
  // Stands exactly where the price button does, so only one of the two should be active; the row
  // starts with the button.
  Text* max = Label(w, "Max", row, "MAX", {365, 0}, {150, 52}, 26, kGold);
  max->gameObject().SetActive(false);
  return row;
}

// Turns one content entry into a working row. The key's default value doubles as MinValue, so
// changing that default also moves the start of the row's range. The step and maximum come from
// the entry, but the cost is the same kUpgradeCost for every row.
Upgrade* UpgradeRow(World& w, GameObject* window, const content::UpgradeRowContent& c, float y) {
  // The click needs the Upgrade component, which can only be added once the row exists, so the row
  // is made with an empty callback and the listener follows below.
  GameObject* row = ShopRow(w, std::string(c.name), window, y, c.title, Upgrade::kIndicators, {});
  auto* upgrade = row->AddComponent<Upgrade>();
  upgrade->Key = std::string(c.key.name);
  upgrade->UpgradeCost = content::kUpgradeCost;
  upgrade->UpgradeAmount = c.step;
  upgrade->MinValue = c.key.default_value;
  upgrade->MaxValue = c.maximum;
  Button* button = row->transform().Find("Button")->gameObject().GetComponent<Button>();
  button->onClick().AddListener([upgrade] { upgrade->ClickUpgrade(); });
  return upgrade;
}

// A window of upgrade rows (and gun rows) with its way back.
Animator* UpgradeWindow(World& w, MainMenu& menu, GameObject* root, const std::string& name,
                        const std::string& title) {
  Animator* window = AnimatedWindow(w, name, root, {0, 40}, {1000, 540});
  Label(w, "WindowTitle", &window->gameObject(), title, {0, 235}, {700, 50}, 32);
  MainMenu* m = &menu;
  // The menu decides first: the window slides out only when ClickBackButton returns true.
  MenuButton(w, "BackButton", &window->gameObject(), "BACK", {0, -225}, {200, 60}, [m, window] {
    if (m->ClickBackButton()) m->WindowOut(window);
  });
  return window;
}

// The shipyard's stat buttons: a caption and a button whose text the ship shop fills.
Button* StatButton(World& w, GameObject* parent, const std::string& name, Vec2 at,
                   const std::string& caption, std::function<void()> open) {
  GameObject* holder = &ui::CreateElement(w, name, parent, at, {120, 80})->gameObject();
  Label(w, "Caption", holder, caption, {0, 26}, {140, 26}, 14, kCaption);
  return MenuButton(w, "Button", holder, "", {0, -10}, {118, 46}, std::move(open), 18);
}

// Builds the ship, deck gun and broadside windows, then the shop panel's buttons that open them.
// The windows come first because the buttons' callbacks capture them.
void BuildUpgradeWindows(World& w, MainMenu& menu, GameObject* scripts, GameObject* root,
                         GameObject* shop_panel, ShipStats& stats) {
  MainMenu* m = &menu;
  // Rows are picked by position: 0 to 2 go to the ship window, 3 to 5 to the deck gun and 6 to 8
  // to the broadsides. Reordering the content table would put upgrades in the wrong windows, and
  // it needs at least nine entries.
  const auto& rows = content::kUpgradeRows;
  Animator* ship_window = UpgradeWindow(w, menu, root, "ShipUpgradesWindow", "SHIP UPGRADES");
  GameObject* ship = &ship_window->gameObject();
  // Only the three ship rows are handed to ShipStats; the gun rows below work through their own
  // Upgrade components.
  stats.CurrentSpeed = UpgradeRow(w, ship, rows[0], 130);
  stats.CurrentRotSpeed = UpgradeRow(w, ship, rows[1], 40);
  stats.CurrentHealth = UpgradeRow(w, ship, rows[2], -50);

  // Added before the gun rows because their buy callbacks capture it. Unlike Upgrade it sits on
  // the scripts object, so ShopRow can take the callback directly.
  auto* guns = scripts->AddComponent<BuyGuns>();
  guns->LongRangePrice = content::kLongRangeGunPrice;
  guns->ShortRangePrice = content::kShortRangeGunPrice;

  Animator* long_window = UpgradeWindow(w, menu, root, "LongRangeWindow", "DECK GUN");
  GameObject* deck = &long_window->gameObject();
  UpgradeRow(w, deck, rows[3], 160);
  UpgradeRow(w, deck, rows[4], 85);
  UpgradeRow(w, deck, rows[5], 10);
  guns->ShopLongRange = ShopRow(w, "ShopLongRange", deck, -95, "DECK GUNS", BuyGuns::kIndicators,
                                [guns] { guns->ClickBuyLongRange(); });

  Animator* short_window = UpgradeWindow(w, menu, root, "ShortRangeWindow", "BROADSIDES");
  GameObject* sides = &short_window->gameObject();
  // Five rows must fit here, so they stand 70 apart instead of 75 as in the deck gun window; at a
  // height of 64 that leaves a gap of 6. The gun rows start after a wider step, from 30 to -65.
  UpgradeRow(w, sides, rows[6], 170);
  UpgradeRow(w, sides, rows[7], 100);
  UpgradeRow(w, sides, rows[8], 30);
  guns->ShopSRLeft = ShopRow(w, "ShopSRLeft", sides, -65, "LEFT GUNS", BuyGuns::kIndicators,
                             [guns] { guns->ClickBuySrLeft(); });
  guns->ShopSRRight = ShopRow(w, "ShopSRRight", sides, -135, "RIGHT GUNS", BuyGuns::kIndicators,
                              [guns] { guns->ClickBuySrRight(); });

  GameObject* ship_buttons =
      &ui::CreateElement(w, "ShipStatsButtons", shop_panel, {440, 35}, {360, 80})->gameObject();
  stats.ShipStatsButtons = ship_buttons;
  // One callback shared by the three ship stat buttons, which all open the same window.
  // isInAnimation is read after ClickShipStats, so the state that call leaves behind decides
  // whether the window comes in; the gun buttons go by their call's return value instead.
  auto open_ship = [m, ship_window] {
    m->ClickShipStats();
    if (!m->isInAnimation) m->WindowIn(ship_window);
  };
  StatButton(w, ship_buttons, "Speed", {-120, 0}, "SPEED", open_ship);
  StatButton(w, ship_buttons, "RotationSpeed", {0, 0}, "TURN", open_ship);
  StatButton(w, ship_buttons, "Health", {120, 0}, "HEALTH", open_ship);
  GameObject* gun_buttons =
      &ui::CreateElement(w, "GunStatsButtons", shop_panel, {440, -55}, {360, 80})->gameObject();
  stats.GunStatsButtons = gun_buttons;
  StatButton(w, gun_buttons, "LongLarange", {-65, 0}, "DECK GUNS", [m, long_window] {
    if (m->ClickLongRangeGuns()) m->WindowIn(long_window);
  });
  StatButton(w, gun_buttons, "ShortRange", {65, 0}, "BROADSIDE GUNS", [m, short_window] {
    if (m->ClickShortRangeGuns()) m->WindowIn(short_window);
  });
  // Provided last, when its prices and all three rows are set.
  w.services().Provide<BuyGuns>(*guns);
}

// A row of numbered squares, one per entry, each with its lock; a press shows that entry.
void EntryStrip(World& w, GameObject* panel, int count, Vec2 at,
                std::vector<Ref<GameObject>>& locks, const std::function<void(int)>& show) {
  for (int i = 0; i < count; ++i) {
    // Centres the strip on at.x with 70 between entries. For four entries the offsets are -105,
    // -35, 35 and 105; dividing by 2.0f keeps the half step that integer division would lose.
    const Vec2 place{at.x + 70.0f * (static_cast<float>(i) - (count - 1) / 2.0f), at.y};
    // The label counts from 1, the callback from 0. show is copied into each button, so the
    // caller's function object may go away after the call.
    Button* entry = MenuButton(
        w, "Entry" + std::to_string(i), panel, std::to_string(i + 1), place, {60, 60},
        [show, i] { show(i); }, 24);
    Image* lock = ui::CreateImage(w, "Lock" + std::to_string(i), &entry->gameObject(), {}, {60, 60},
                                  kLockColor);
    // The lock covers the whole button; without this it would catch the press, and a locked entry
    // could not be shown.
    lock->SetRaycastTarget(false);
    Label(w, "LockText", &lock->gameObject(), "LOCKED", {0, -18}, {60, 20}, 11, kGold);
    // Added in entry order, so with a list that starts empty, locks[i] belongs to entry i.
    locks.emplace_back(&lock->gameObject());
  }
}

Image* Bar(World& w, GameObject* parent, const std::string& name, const std::string& caption,
           float y) {
  Label(w, name + "Caption", parent, caption, {-200, y}, {140, 30}, 16, kCaption);
  ui::CreateImage(w, name + "Back", parent, {40, y}, {300, 18}, kStepEmpty);
  Image* bar = ui::CreateImage(w, name, parent, {40, y}, {300, 18}, kStepFull);
  // A filled image is drawn only up to its fill amount, so the script can show a value without
  // resizing the bar; the Back image behind it stays at full length.
  bar->SetType(Image::Type::kFilled);
  bar->SetFillMethod(Image::FillMethod::kHorizontal);
  return bar;
}

void BuildShipSelection(World& w, MainMenu& menu, ShipStats& stats, GameObject* root,
                        GameObject* shop_panel) {
  GameObject* panel = Panel(w, "ShipSelectionPanel", root, {0, 20}, {760, 560}, false);
  auto* fleet = panel->AddComponent<shipselection>();
  // The script keeps one list per property. Each entry adds to all nine, so one index means the
  // same ship everywhere; a push left out would shift the later ships.
  for (const content::ShipPanelEntry& entry : content::kShipPanel) {
    fleet->pricesofships.push_back(entry.price);
    fleet->Namesofships.emplace_back(entry.name);
    fleet->Displacements.emplace_back(entry.displacement);
    fleet->Lengths.emplace_back(entry.length);
    fleet->amountoffires.emplace_back(entry.fire_rate);
    fleet->healths.emplace_back(entry.health);
    fleet->speeds.push_back(entry.speed);
    fleet->rotations.push_back(entry.rotation);
    fleet->reload.push_back(entry.reload);
  }
  Label(w, "FleetTitle", panel, "FLEET", {0, 245}, {400, 44}, 30);
  // Reads the first name before any ship is chosen, so kShipPanel must not be empty.
  fleet->NameOfship =
      Label(w, "NameOfship", panel, fleet->Namesofships[0], {0, 195}, {500, 44}, 30, kGold);
  constexpr int count = static_cast<int>(content::kShipPanel.size());
  EntryStrip(w, panel, count, {0, 120}, fleet->Locks, [fleet](int i) { fleet->portSet(i); });
  // fleet->index is read at the press, not now, so the arrows continue from whichever ship the
  // strip or the other arrow showed last.
  MenuButton(
      w, "PreviousShip", panel, "<", {-330, 195}, {60, 60},
      [fleet] { fleet->portSet(Wrap(fleet->index, -1, count)); }, 30);
  MenuButton(
      w, "NextShip", panel, ">", {330, 195}, {60, 60},
      [fleet] { fleet->portSet(Wrap(fleet->index, 1, count)); }, 30);
  const char* captions[] = {"DISPLACEMENT", "LENGTH", "FIRE RATE", "HEALTH"};
  // Addresses of the script's fields, so the loop can store each new label in its own field. The
  // three arrays are matched by position and must keep the same order and length as the loop's 4.
  Ref<Text>* labels[] = {&fleet->displacement, &fleet->length, &fleet->firerate, &fleet->health};
  const char* names[] = {"displacement", "length", "firerate", "health"};
  for (int i = 0; i < 4; ++i) {
    // Gives 55, 21, -13 and -47; the bars below carry on from -85.
    const float y = 55.0f - 34.0f * static_cast<float>(i);
    Label(w, std::string(names[i]) + "Caption", panel, captions[i], {-200, y}, {160, 30}, 16,
          kCaption);
    *labels[i] = Label(w, names[i], panel, "", {40, y}, {300, 30}, 20);
  }
  fleet->speedimg = Bar(w, panel, "speedimg", "SPEED", -85);
  fleet->rotationimg = Bar(w, panel, "rotationimg", "TURN", -115);
  fleet->reloadimg = Bar(w, panel, "reloadimg", "RELOAD", -145);
  fleet->Priceofship = Label(w, "Priceofship", panel, "", {-120, -205}, {200, 44}, 26, kGold);
  fleet->BuyshipButton = &MenuButton(
                              w, "BuyshipButton", panel, "BUY", {60, -205}, {160, 60},
                              [fleet] { fleet->buythismap(); }, 26, kAccentColor)
                              ->gameObject();
  ShipStats* shop = &stats;
  // Shares its centre with the BUY button, so the two overlap if both are active. The script holds
  // both objects and can switch them.
  fleet->UsethisshipButton =
      &MenuButton(
           w, "UsethisshipButton", panel, "SAIL THIS SHIP", {60, -205}, {240, 60},
           [fleet, shop] {
             // The choice is made first, so that the shipyard is set up after it and not with the
             // ship used before.
             fleet->usethisship();
             shop->setupcurrentship();
           },
           22, kAccentColor)
           ->gameObject();
  MainMenu* m = &menu;
  MenuButton(
      w, "CloseFleet", panel, "X", {340, 245}, {60, 60},
      [m, panel, shop_panel] {
        m->clicksound();
        panel->SetActive(false);
        shop_panel->SetActive(true);
      },
      28);
  MenuButton(
      w, "OpenFleet", shop_panel, "FLEET", {60, 100}, {130, 44},
      [m, panel, shop_panel] {
        m->clicksound();
        shop_panel->SetActive(false);
        panel->SetActive(true);
      },
      20);
}

void BuildPortSelection(World& w, MainMenu& menu, BattleMap& map, GameObject* root,
                        GameObject* shop_panel) {
  GameObject* panel = Panel(w, "PortSelectionPanel", root, {0, -230}, {1200, 230}, false);
  // The label stands on this panel but belongs to the menu script, like ShipscoinsText in the
  // shipyard.
  menu.portscoinsText = Label(w, "portscoinsText", panel, "", {480, 75}, {200, 50}, 26, kGold);
  auto* ports = panel->AddComponent<portselectionnew>();
  for (const content::PortPanelEntry& entry : content::kPortPanel) {
    ports->pricesofports.push_back(entry.price);
    ports->Namesofports.emplace_back(entry.name);
  }
  Label(w, "PortsTitle", panel, "PORTS", {-480, 75}, {200, 50}, 30);
  ports->NameOfPort =
      Label(w, "NameOfPort", panel, ports->Namesofports[0], {0, 75}, {460, 50}, 30, kGold);
  BattleMap* sea = &map;
  constexpr int count = static_cast<int>(content::kPortPanel.size());
  // Keeps the panel and the sea map on the same port. The strip and both arrows go through it;
  // calling portSet alone would leave the map on the previous port.
  auto show = [ports, sea](int i) {
    ports->portSet(i);
    sea->ShowPorts(i);
  };
  EntryStrip(w, panel, count, {-300, -30}, ports->Locks, show);
  MenuButton(
      w, "PreviousPort", panel, "<", {-290, 75}, {60, 56},
      [ports, show] { show(Wrap(ports->index, -1, count)); }, 28);
  MenuButton(
      w, "NextPort", panel, ">", {290, 75}, {60, 56},
      [ports, show] { show(Wrap(ports->index, 1, count)); }, 28);
  ports->PriceofPort = Label(w, "PriceofPort", panel, "", {60, -30}, {200, 50}, 26, kGold);
  ports->BuyPortButton = &MenuButton(
                              w, "BuyPortButton", panel, "BUY", {240, -30}, {160, 60},
                              [ports] { ports->buythismap(); }, 26, kAccentColor)
                              ->gameObject();
  // Choosing a port goes to the map script, whereas buying one goes to the panel's own script.
  ports->UsethisPortButton = &MenuButton(
                                  w, "UsethisPortButton", panel, "SAIL FROM HERE", {160, -30},
                                  {260, 60}, [sea] { sea->UseThisMap(); }, 22, kAccentColor)
                                  ->gameObject();
  MainMenu* m = &menu;
  MenuButton(w, "ClosePorts", panel, "BACK", {480, -30}, {160, 60}, [m, sea, panel, shop_panel] {
    m->clicksound();
    // Leaving the panel also finalizes the map's selection, so BACK must keep this call even
    // though it looks like a plain panel switch.
    sea->FinalizeSelectedMap();
    panel->SetActive(false);
    shop_panel->SetActive(true);
  });
  MenuButton(
      w, "OpenPorts", shop_panel, "PORTS", {200, 100}, {130, 44},
      [m, panel, shop_panel] {
        m->clicksound();
        shop_panel->SetActive(false);
        panel->SetActive(true);
      },
      20);
}

}  // namespace

void BuildShopPanels(World& w, MainMenu& menu, BattleMap& map, GameObject* scripts,
                     GameObject* root) {
  MainMenu* m = &menu;
  GameObject* shop = Panel(w, "ShopShipsPanel", root, {0, -215}, {1240, 270}, false);
  menu.ShopShipsPanel = shop;
  auto* stats = scripts->AddComponent<ShipStats>();
  // Copies the model list once, so menu.ShipModels has to be filled before this function runs. An
  // empty model still adds a null entry, which keeps the indexes of AllShips equal to those of
  // ShipModels.
  for (const Ref<GameObject>& model : menu.ShipModels) {
    stats->AllShips.emplace_back(model ? model->GetComponent<MainMenuShip>() : nullptr);
  }
  Label(w, "ShipyardTitle", shop, "SHIPYARD", {-510, 100}, {200, 44}, 28);
  stats->ShipName = Label(w, "ShipName", shop, "", {-250, 100}, {320, 44}, 28, kGold);
  // Lies far above the panel, whose half height is 135, yet is its child, so it hides together
  // with the shipyard.
  stats->MyShipName = Label(w, "MyShipName", shop, "", {0, 430}, {700, 60}, 44);
  menu.ShipscoinsText = Label(w, "ShipscoinsText", shop, "", {520, 100}, {180, 44}, 26, kGold);
  MenuButton(
      w, "closeShopShips", shop, "BACK", {340, 100}, {130, 44}, [m] { m->closeShopShips(); }, 20);

  const char* captions[] = {"SPEED", "TURN", "HEALTH", "DECK", "SIDES"};
  Ref<Text>* labels[] = {&stats->MaxSpeed, &stats->MaxRotationsSpeed, &stats->MaxHealth,
                         &stats->MaxLongRangeGuns, &stats->MaxShortRangeGuns};
  const char* names[] = {"MaxSpeed", "MaxRotationsSpeed", "MaxHealth", "MaxLongRangeGuns",
                         "MaxShortRangeGuns"};
  // The three arrays are matched by position, as in the fleet panel. Rows run from 50 down to -78
  // in steps of 32.
  for (int i = 0; i < 5; ++i) {
    const float y = 50.0f - 32.0f * static_cast<float>(i);
    Label(w, std::string(names[i]) + "Caption", shop, captions[i], {-560, y}, {90, 30}, 14,
          kCaption);
    Text* label = Label(w, names[i], shop, "", {-420, y}, {200, 30}, 18);
    // Lets the script put markup into these values.
    label->SetSupportRichText(true);
    *labels[i] = label;
  }

  ShipStats* s = stats;
  // The upper row of buttons walks through unlocked ships, the lower one through locked ships; the
  // middle button of either row goes straight to its group.
  MenuButton(
      w, "ClickPreviousUnlockedShip", shop, "<", {-240, 40}, {56, 56},
      [s] { s->ClickPreviousUnlockedShip(); }, 28);
  MenuButton(
      w, "ShowMyShip", shop, "MY SHIPS", {-110, 40}, {180, 56}, [s] { s->ShowMyShip(); }, 20);
  MenuButton(
      w, "ClickNextUnlockedShip", shop, ">", {20, 40}, {56, 56},
      [s] { s->ClickNextUnlockedShip(); }, 28);
  MenuButton(
      w, "ClickPreviousLockedShip", shop, "<", {-240, -35}, {56, 56},
      [s] { s->ClickPreviousLockedShip(); }, 28);
  MenuButton(
      w, "ShowLockedShips", shop, "FOR SALE", {-110, -35}, {180, 56}, [s] { s->ShowLockedShips(); },
      20);
  MenuButton(
      w, "ClickNextLockedShip", shop, ">", {20, -35}, {56, 56}, [s] { s->ClickNextLockedShip(); },
      28);
  Label(w, "PriceCaption", shop, "PRICE", {170, 62}, {140, 24}, 14, kCaption);
  stats->ShipsPrice = Label(w, "ShipsPrice", shop, "", {170, 35}, {160, 36}, 26, kGold);
  stats->BuyShipForGold = MenuButton(
      w, "BuyShipForGold", shop, "BUY", {170, -35}, {150, 56}, [s] { s->ClickBuyShip(); }, 24,
      kAccentColor);

  // Runs before ShipStats is provided, because it fills the script's upgrade rows and button
  // groups.
  BuildUpgradeWindows(w, menu, scripts, root, shop, *stats);
  BuildShipSelection(w, menu, *stats, root, shop);
  BuildPortSelection(w, menu, map, root, shop);
  w.services().Provide<ShipStats>(*stats);
}

}  // namespace bs

#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class Button;
class GameObject;
class MainMenuShip;
class Text;
class Upgrade;

// The ship shop of the main menu: browses the owned ships (each becomes the current ship) and
// the ships for sale, buys the one for sale on show with gold, and shows the shown ship's
// maxima, its upgrade rows and the gun shop. One lives on the menu; its scene provides it.
class ShipStats : public Component {
 public:
  // --- scene contents
  // The six showcase models in catalogue order.
  std::vector<Ref<MainMenuShip>> AllShips;
  Ref<GameObject> ShipStatsButtons;
  Ref<GameObject> GunStatsButtons;
  Ref<Button> BuyShipForGold;
  Ref<Upgrade> CurrentSpeed;
  Ref<Upgrade> CurrentRotSpeed;
  Ref<Upgrade> CurrentHealth;
  Ref<Text> ShipName;
  Ref<Text> MyShipName;
  Ref<Text> ShipsPrice;
  Ref<Text> MaxSpeed;
  Ref<Text> MaxRotationsSpeed;
  Ref<Text> MaxHealth;
  Ref<Text> MaxLongRangeGuns;
  Ref<Text> MaxShortRangeGuns;

  // --- state while the menu is loaded
  std::map<std::string, Ref<MainMenuShip>> allShips;
  std::vector<std::string> lockedShips;
  int lockedShipsIndex = 0;
  std::string CurrentLockedShipName;
  std::vector<std::string> UnlockedShips;
  int unlockedShipsIndex = 0;
  std::vector<std::string> allnewShips;
  Ref<GameObject> mainMenuWayPoints;
  Ref<MainMenuShip> TrenutniBrodGO;
  float maxSpeed = 0.0f;
  float maxRotSpeed = 0.0f;
  float maxHealth = 0.0f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows ship i (0 to 5) and makes it the current ship.
  void ClickShowShipnew(int index);
  void setupcurrentship();
  void ShowMyShip();
  void ShowLockedShips();
  void ClickNextLockedShip();
  void ClickPreviousLockedShip();
  void ClickNextUnlockedShip();
  void ClickPreviousUnlockedShip();
  // Buys the ship for sale on show at the price its label shows; returns whether it was bought.
  bool ClickBuyShip();
  // Ownership read again after a saved game was loaded: the last owned ship becomes current.
  void UpdateLoadedData();

  // The ships' lists from the ownership flags.
  void BuildLists();
  // The shown ship's maxima on the upgrade rows, the stat buttons' texts and the gun shop.
  void RefreshRows();

  // The usage event of a ship purchase, by the number of the three marker ships owned.
  static std::string PurchaseEventName(int marker_ships_owned);

 private:
  void ShowShipByIndex(int index);
  void ShowShip(const std::string& name);
  void ShowTexts(const MainMenuShip& model, const std::string& name);
  void StepLocked(int step);
  void StepUnlocked(int step);
  void Click();
  void BuySound();
  Routine StartRoutineBody();
  Routine LoadedDataRoutine();
};

}  // namespace bs

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class Animator;
class AudioSource;
class BattleMap;
class Dropdown;
class Text;
class World;

// The hub of the game on the first scene: the player's name, rank and gold, the sound, music
// and graphics settings, the way into every battle mode (a first-time player goes to the
// tutorial), the top ten before an online battle, the top-ten and video bonuses, the update
// prompt and the exit dialog. The panels are scene contents; the menu adds what happens behind
// their buttons and a busy flag that blocks buttons while panels move. Its scene provides it as
// a service: the leaderboard client and the version check reach it through world.Find.
class MainMenu : public Component {
 public:
  static constexpr std::string_view kTutorialScene = "Tutorial";
  static constexpr std::string_view kBattleMapScene = "BattleMap";
  static constexpr std::string_view kTeamBattleScene = "TeamBattle";
  static constexpr std::string_view kMainMenuScene = "MainMenu";
  // The music layers' volumes while music is on; the third layer is always silent.
  static constexpr float kMusic1Volume = 0.25f;
  static constexpr float kMusic2Volume = 0.35f;
  // Graphics choices before this many seconds of the app's life are the start-up's own, silent.
  static constexpr float kSilentGraphicsSeconds = 3.0f;

  // --- scene contents
  Ref<AudioSource> clickMenuSound;
  Ref<AudioSource> clickBuySound;
  Ref<AudioSource> MusicSound1;
  Ref<AudioSource> MusicSound2;
  Ref<AudioSource> MusicSound3;
  Ref<Text> BonusText;
  // The small bonus window; its children "0" to "8" are the bonus icons, "Button" closes it.
  Ref<Animator> BonusVideoSmallAnimator;
  Ref<Animator> UpdateAnimator;
  // The top-ten window the online modes open before a battle.
  Ref<Animator> Top10Animator;
  Ref<GameObject> levelfail;
  Ref<Text> nameofuser;
  Ref<Text> rankingText;
  Ref<Text> portscoinsText;
  Ref<Text> ShipscoinsText;
  Ref<Text> ModeSelectionCoins;
  Ref<Text> LevelSelectionCoins;
  Ref<GameObject> ShopShipsPanel;
  Ref<GameObject> mainmenupanel;
  Ref<GameObject> loadingAdImage;
  Ref<GameObject> soundon;
  Ref<GameObject> soundoff;
  Ref<GameObject> musicon;
  Ref<GameObject> musicoff;
  Ref<GameObject> ExitPanel;
  Ref<Dropdown> qualitydropdown;
  // The sea behind the menu, built from the chosen port.
  Ref<BattleMap> BackgroundMap;
  // The banner-advert component, enabled 2 s after the menu starts.
  Ref<Component> BannerAdvert;
  // One showcase model per ship type, named by the ship's identity name, all under Showcase.
  std::vector<Ref<GameObject>> ShipModels;
  // The group of the showcase models, set on open water of the background map.
  Ref<GameObject> Showcase;

  bool isInAnimation = false;
  bool isBuyGunActive = false;
  bool isSmallWindow = false;

  // The menu that became active first and is still there, or nullptr.
  static MainMenu* instance(World& world);

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void UpdateName();

  // --- entering a battle; each answers whether the press was taken (not busy)
  bool ClickBattle();
  void ClickDeathMatch();
  void ClickTeamBattle();
  bool ClickStartBattle();
  void ChooseMode();

  // --- settings
  void soundonoff();
  void Musiconoff();
  void ClickGraphicsFast();
  void ClickGraphicsMedium();
  void ClickGraphicsGood();
  void setqualitylevel();
  void clicksound();
  void buybuttonclicksound();

  // --- panels
  void ClickShopShips();
  void closeShopShips();
  bool ClickShop();
  void ClickSettings();
  void ClickShipStats();
  bool ClickLongRangeGuns();
  bool ClickShortRangeGuns();
  bool ClickBackButton();
  bool ClickSettingsGraphics();
  bool ClickSettingsCredits();
  bool ClickGameButtons();
  bool ClickShopGuns();
  // Shows the chosen ship's showcase model and hides the others.
  void ShowMyShip();
  // Sets the showcase on the background map's first free-for-all place, facing the way a ship
  // enters there: open water on every map, where the middle of the sea is land. Run again after
  // the background map is built anew.
  void PlaceShowcase();

  // --- animated windows: shown with their "In" trigger, hidden 1 s after their "Out" trigger
  void WindowIn(Animator* window);
  void WindowOut(Animator* window);

  // --- bonuses
  void ClickBonusVideo(bool small_window);
  void CheckCharacterReward(bool completed, std::string_view advertiser);
  bool ClickCloseSmallBonusWindow();
  bool ClickCloseYearlyBonus();
  bool ClickCloseMonthlyBonus();
  void GetYearlyBonus();
  void GetMonthlyBonus();

  // --- what the backend and the version check ask of the menu
  void CallUpdateYourGame();
  void SaveDataToCloud();

  // --- adverts, links, leaving
  void showad();
  void rateus();
  void moregames();
  void opepolicyLink();
  // The update prompt's button: the store page, where the new version is.
  void ClickUpdate();
  void exitgame();
  void ClickQuit();
  // Shows the exit dialog (the back key does so too).
  void ShowExitPanel();

 private:
  void prepareForBattle();
  void LoadBattleScene();
  void LoadScene(std::string_view name);
  void ApplySoundSettings();
  void ShowSounds(bool on);
  void ShowMusic(bool on);
  void ApplyGraphics(int choice);
  void PlayClick();
  bool Busy(std::string_view operation) const;
  void Transition(std::string name, bool busy, float first, float second);
  Routine BannerRoutine();
  Routine BattleRoutine();
  Routine TransitionRoutine(bool busy, float first, float second);
  Routine Top10Routine();
  Routine BackRoutine(bool buy_gun_active);
  Routine OneFrameThen(std::string what);
  void BlockSmallWindowButton();
};

}  // namespace bs

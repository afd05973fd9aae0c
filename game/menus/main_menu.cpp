/*
 * Runs the main menu: its handlers play sounds, switch panels, apply and store settings, and lead
 * the player into a battle. Routines that wait for a window to move set isInAnimation, and
 * handlers that ask Busy first refuse the click until it is cleared. A battle starts in
 * prepareForBattle, which goes to the tutorial, to the leaderboard window or straight to the
 * battle scene chosen by GAME_TYPE. Start brings the stored sound and graphics choices to the
 * screen, and the toggles write them back. Widgets are reached through Refs tested before use, so
 * one the scene lacks is passed over.
 */
#include "game/menus/main_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/graphics/quality_settings.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/accounts/bonus_draw.h"
#include "game/accounts/leaderboard_client.h"
#include "game/core/game_data.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/menus/admanager.h"
#include "game/menus/bonus_text.h"
#include "game/menus/cloud_save.h"
#include "game/menus/menu_links.h"
#include "game/menus/ship_stats.h"
#include "game/online/battle_map.h"
#include "game/online/sea_water.h"

namespace bs {
namespace {

// Kept in the world's context, so each world has its own current menu and instance() needs no
// global variable.
struct MainMenuSlot {
  Ref<MainMenu> menu;
};

constexpr float kWindowOutSeconds = 1.0f;
constexpr float kLoadingAdSeconds = 0.8f;
constexpr float kBannerDelay = 2.0f;
constexpr float kSmallWindowBlockSeconds = 1.0f;

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetVolume(AudioSource* source, float volume) {
  if (source != nullptr) source->SetVolume(volume);
}

void SetLabel(Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

struct GraphicsLevel {
  int quality_level;
  bool expensive;
  SeaWater::Mode sea;
};

// The row number is the choice in the quality dropdown, 0 to 2, and the quality level in the row
// is one higher. Start relies on this when it turns a level back into a choice.
constexpr GraphicsLevel kGraphicsLevels[] = {
    {1, false, SeaWater::Mode::kSimple},
    {2, true, SeaWater::Mode::kReflective},
    {3, true, SeaWater::Mode::kReflective},
};

}  // namespace

MainMenu* MainMenu::instance(World& world) {
  return world.Context<MainMenuSlot>().menu.get();
}

void MainMenu::OnEnable() {
  Ref<MainMenu>& slot = world().Context<MainMenuSlot>().menu;
  // The first menu enabled keeps the slot; a later one takes it only once the earlier one no
  // longer exists.
  if (!slot) slot = this;
}

void MainMenu::Start() {
  World& w = world();
  StartRoutine("Banner", BannerRoutine());
  UpdateName();
  // The map is created before PlaceShowcase, which reads the map's SpawnPlaces.
  if (BattleMap* map = BackgroundMap.get()) map->CreateRandomMap();
  PlaceShowcase();
  const int level = QualitySettings::Of(w).GetQualityLevel();
  // Level 2 becomes choice 1, the middle row of the table. A level outside 1 to 3 would index past
  // the table, so it is left as it is.
  if (level >= 1 && level <= 3) ApplyGraphics(level - 1);
  GameData& data = GameData::Of(w);
  // GetYearlyBonus draws a number only while BONUS_YEARLY is kNoBonus, so the reset lets this
  // visit to the menu draw one.
  data.BONUS = kNoBonus;
  data.BONUS_MONTHLY = kNoBonus;
  data.BONUS_YEARLY = kNoBonus;
  data.IS_CREATE_ROOM = false;
  ApplySoundSettings();
}

void MainMenu::Update() {
  const Input* input = world().FindSystem<Input>();
  if (input == nullptr || !input->GetKeyDown(KeyCode::kEscape)) return;
  GameObject* exit_panel = ExitPanel.get();
  // Escape only opens the panel; pressed while the panel is open, it does nothing here.
  if (exit_panel != nullptr && !exit_panel->activeSelf()) ShowExitPanel();
}

Routine MainMenu::BannerRoutine() {
  // A time scale changed by an earlier scene is put back to normal before the banner's delay
  // begins.
  world().time().SetTimeScale(1.0f);
  co_await WaitSeconds{kBannerDelay};
  if (Component* banner = BannerAdvert.get()) banner->SetEnabled(true);
}

// Copies the stored name, rank and gold into the labels. They do not follow the stored values by
// themselves, so code that changes the gold calls this afterwards, as the free reward and the
// cloud merge do.
void MainMenu::UpdateName() {
  World& w = world();
  SetLabel(nameofuser.get(), PlayerStats::IME(w));
  SetLabel(rankingText.get(), std::to_string(Preferences::Of(w).GetInt(
                                  pref_keys::kRank.name, pref_keys::kRank.default_value)));
  const std::string gold = std::to_string(PlayerStats::ZLATO(w));
  SetLabel(portscoinsText.get(), gold);
  SetLabel(ShipscoinsText.get(), gold);
  SetLabel(ModeSelectionCoins.get(), gold);
  SetLabel(LevelSelectionCoins.get(), gold);
}

// A true result means the caller must stop; the operation's name is used only for the log line.
bool MainMenu::Busy(std::string_view operation) const {
  if (!isInAnimation) return false;
  world().log().Info(std::string(operation) + ": the menu is busy");
  return true;
}

void MainMenu::PlayClick() {
  if (AudioSource* click = clickMenuSound.get()) {
    if (click->clip()) click->Play();
  }
}

void MainMenu::LoadScene(std::string_view name) {
  // A scene this build lacks is refused by the scene manager with a logged line; the menu stays.
  world().scenes().LoadScene(name);
}

// --- entering a battle

bool MainMenu::ClickBattle() {
  if (Busy("ClickBattle")) return false;
  PlayClick();
  StartRoutine("ClickBattle", BattleRoutine());
  return true;
}

Routine MainMenu::BattleRoutine() {
  co_await WaitSeconds{1.0f};
  co_await WaitSeconds{0.5f};
  // The flag is cleared before the call because prepareForBattle returns at once while the menu is
  // busy.
  isInAnimation = false;
  prepareForBattle();
}

void MainMenu::ClickDeathMatch() {
  // The type is set first because LoadBattleScene, reached through prepareForBattle, picks the
  // scene by it.
  GameData::Of(world()).GAME_TYPE = GameType::FreeForAll;
  prepareForBattle();
}

void MainMenu::ClickTeamBattle() {
  GameData::Of(world()).GAME_TYPE = GameType::TeamBattle;
  prepareForBattle();
}

// Chooses between three ways on. A player whose tutorial setting is 0 and who owns no ship gets
// the tutorial; one with a MY_NAME_ID gets the leaderboard window and goes on through
// ClickStartBattle; anyone else goes straight to the battle scene. With the setting at 0 but one
// ship owned, the tutorial is passed over.
void MainMenu::prepareForBattle() {
  if (Busy("prepareForBattle")) return;
  PlayClick();
  World& w = world();
  const Preferences& prefs = Preferences::Of(w);
  bool owns_a_ship = false;
  for (const auto& flag : pref_keys::kShipFlags) {
    if (SecurePrefs::GetString(w, flag) == pref_keys::kOtkljucan) owns_a_ship = true;
  }
  if (prefs.GetInt(pref_keys::kTutorial.name, pref_keys::kTutorial.default_value) == 0 &&
      !owns_a_ship) {
    LoadScene(kTutorialScene);
    return;
  }
  if (!PlayerStats::MY_NAME_ID(w).empty()) {
    StartRoutine("Top10", Top10Routine());
    if (LeaderboardClient* board = LeaderboardClient::instance(w)) board->GetTop10();
    return;
  }
  LoadBattleScene();
}

Routine MainMenu::Top10Routine() {
  // The menu is busy for the two waits, two seconds together, so ClickStartBattle is refused until
  // the window has had time to come in.
  isInAnimation = true;
  WindowIn(Top10Animator.get());
  co_await WaitSeconds{1.0f};
  co_await WaitSeconds{1.0f};
  isInAnimation = false;
}

bool MainMenu::ClickStartBattle() {
  if (Busy("ClickStartBattle")) return false;
  PlayClick();
  LoadBattleScene();
  return true;
}

void MainMenu::LoadBattleScene() {
  // Every type other than TeamBattle leads to kBattleMapScene.
  LoadScene(GameData::Of(world()).GAME_TYPE == GameType::TeamBattle ? kTeamBattleScene
                                                                    : kBattleMapScene);
}

void MainMenu::ChooseMode() {
  // With the setting at 1, prepareForBattle no longer sends the player to the tutorial.
  Preferences::Of(world()).SetInt(pref_keys::kTutorial.name, 1);
  SetShown(levelfail.get(), true);
}

// --- sound and music

void MainMenu::ApplySoundSettings() {
  const Preferences& prefs = Preferences::Of(world());
  ShowSounds(prefs.GetInt(pref_keys::kSoundsInMenu.name, pref_keys::kSoundsInMenu.default_value) ==
             1);
  ShowMusic(prefs.GetInt(pref_keys::kMusicsInMenu.name, pref_keys::kMusicsInMenu.default_value) ==
            1);
}

// Shows a state without storing it; soundonoff does the storing. Switching off sets the volumes to
// zero, so PlayClick still runs but is not heard.
void MainMenu::ShowSounds(bool on) {
  SetShown(soundon.get(), on);
  SetShown(soundoff.get(), !on);
  SetVolume(clickMenuSound.get(), on ? 1.0f : 0.0f);
  SetVolume(clickBuySound.get(), on ? 1.0f : 0.0f);
}

void MainMenu::ShowMusic(bool on) {
  SetShown(musicon.get(), on);
  SetShown(musicoff.get(), !on);
  SetVolume(MusicSound1.get(), on ? kMusic1Volume : 0.0f);
  SetVolume(MusicSound2.get(), on ? kMusic2Volume : 0.0f);
  // The third track is silent whether music is on or off.
  SetVolume(MusicSound3.get(), 0.0f);
}

void MainMenu::soundonoff() {
  Preferences& prefs = Preferences::Of(world());
  const bool was_on =
      prefs.GetInt(pref_keys::kSoundsInMenu.name, pref_keys::kSoundsInMenu.default_value) == 1;
  // Only 1 counts as on, so any other stored value is turned into 1 by the first press.
  prefs.SetInt(pref_keys::kSoundsInMenu.name, was_on ? 0 : 1);
  ShowSounds(!was_on);
}

void MainMenu::Musiconoff() {
  Preferences& prefs = Preferences::Of(world());
  const bool was_on =
      prefs.GetInt(pref_keys::kMusicsInMenu.name, pref_keys::kMusicsInMenu.default_value) == 1;
  prefs.SetInt(pref_keys::kMusicsInMenu.name, was_on ? 0 : 1);
  ShowMusic(!was_on);
}

void MainMenu::clicksound() {
  PlayClick();
}

void MainMenu::buybuttonclicksound() {
  if (AudioSource* buy = clickBuySound.get()) {
    if (buy->clip()) buy->Play();
  }
}

// --- graphics

void MainMenu::ApplyGraphics(int choice) {
  World& w = world();
  // Start comes through here as well, and the time test keeps it from sounding like a click just
  // after launch. The choice must be 0 to 2, since it indexes the table unchecked; the callers see
  // to that.
  if (w.time().realtimeSinceStartup() > kSilentGraphicsSeconds) PlayClick();
  const GraphicsLevel& level = kGraphicsLevels[choice];
  QualitySettings::Of(w).SetQualityLevel(level.quality_level, level.expensive);
  if (BattleMap* map = BackgroundMap.get()) {
    if (SeaWater* water = map->WaterGO.get()) water->SetMode(level.sea);
  }
  SecurePrefs::SetInt(w, pref_keys::kQuality.name, level.quality_level);
  // An ordinary change of value could notify setqualitylevel, which would apply the same choice a
  // second time.
  if (Dropdown* list = qualitydropdown.get()) list->SetValueWithoutNotify(choice);
}

void MainMenu::ClickGraphicsFast() {
  ApplyGraphics(0);
}

void MainMenu::ClickGraphicsMedium() {
  ApplyGraphics(1);
}

void MainMenu::ClickGraphicsGood() {
  ApplyGraphics(2);
}

void MainMenu::setqualitylevel() {
  Dropdown* list = qualitydropdown.get();
  if (list == nullptr) return;
  const int choice = list->value();
  // A dropdown value without a row in the table is ignored.
  if (choice >= 0 && choice <= 2) ApplyGraphics(choice);
}

// --- panels

void MainMenu::ClickShopShips() {
  PlayClick();
  SetShown(ShopShipsPanel.get(), true);
  SetShown(mainmenupanel.get(), false);
}

void MainMenu::closeShopShips() {
  PlayClick();
  SetShown(ShopShipsPanel.get(), false);
  SetShown(mainmenupanel.get(), true);
}

void MainMenu::Transition(std::string name, bool busy, float first, float second) {
  StartRoutine(std::move(name), TransitionRoutine(busy, first, second));
}

// Moves nothing itself: it lets the two waits pass and, when busy is true, holds the menu locked
// for their sum. ClickGameButtons, with 1.0 and 0.5, locks it for a second and a half. With busy
// false the flag is not touched, so other clicks are still accepted.
Routine MainMenu::TransitionRoutine(bool busy, float first, float second) {
  if (busy) isInAnimation = true;
  co_await WaitSeconds{first};
  co_await WaitSeconds{second};
  if (busy) isInAnimation = false;
}

bool MainMenu::ClickShop() {
  if (Busy("ClickShop")) return false;
  PlayClick();
  Transition("ClickShop", false, 1.0f, 1.0f);
  return true;
}

void MainMenu::ClickSettings() {
  if (Busy("ClickSettings")) return;
  PlayClick();
}

void MainMenu::ClickShipStats() {
  if (Busy("ClickShipStats")) return;
  PlayClick();
}

bool MainMenu::ClickLongRangeGuns() {
  if (Busy("ClickLongRangeGuns")) return false;
  PlayClick();
  Transition("ClickLongRangeGuns", true, 1.0f, 1.0f);
  return true;
}

bool MainMenu::ClickShortRangeGuns() {
  if (Busy("ClickShortRangeGuns")) return false;
  PlayClick();
  Transition("ClickShortRangeGuns", true, 1.0f, 1.0f);
  return true;
}

bool MainMenu::ClickSettingsGraphics() {
  if (Busy("ClickSettingsGraphics")) return false;
  PlayClick();
  Transition("ClickSettingsGraphics", true, 1.0f, 1.0f);
  return true;
}

bool MainMenu::ClickSettingsCredits() {
  if (Busy("ClickSettingsCredits")) return false;
  PlayClick();
  Transition("ClickSettingsCredits", true, 1.0f, 1.0f);
  return true;
}

bool MainMenu::ClickGameButtons() {
  if (Busy("ClickGameButtons")) return false;
  PlayClick();
  Transition("ClickGameButtons", true, 1.0f, 0.5f);
  return true;
}

bool MainMenu::ClickShopGuns() {
  if (Busy("ClickShopGuns")) return false;
  Transition("ClickShopGuns", true, 1.0f, 1.0f);
  return true;
}

bool MainMenu::ClickBackButton() {
  if (Busy("ClickBackButton")) return false;
  PlayClick();
  // The flag is passed by value, so the routine follows the state at the moment of the click even
  // if isBuyGunActive changes during the first wait.
  StartRoutine("ClickBackButton", BackRoutine(isBuyGunActive));
  return true;
}

Routine MainMenu::BackRoutine(bool buy_gun_active) {
  isInAnimation = true;
  co_await WaitSeconds{1.0f};
  // Leaving the gun page takes one second and only clears its flag; any other page also brings the
  // ship back and stays busy for a second more.
  if (buy_gun_active) {
    isBuyGunActive = false;
  } else {
    ShowMyShip();
    co_await WaitSeconds{1.0f};
  }
  isInAnimation = false;
}

void MainMenu::ShowMyShip() {
  // The ship shop, when the scene has one, shows the ship where the last one was.
  if (ShipStats* shop = world().Find<ShipStats>()) {
    shop->ShowMyShip();
    return;
  }
  // Without a ship shop in the scene, the models are switched here: one is active only if its
  // object's name equals the stored choice, and empty entries are skipped.
  const std::string chosen = SecurePrefs::GetString(world(), pref_keys::kTrenutniBrod);
  bool shown = false;
  for (const Ref<GameObject>& model : ShipModels) {
    GameObject* object = model.get();
    if (object == nullptr) continue;
    object->SetActive(object->name() == chosen);
    shown = shown || object->name() == chosen;
  }
  // A damaged choice still shows the first ship rather than an empty sea.
  if (!shown && !ShipModels.empty()) SetShown(ShipModels.front().get(), true);
}

void MainMenu::PlaceShowcase() {
  GameObject* showcase = Showcase.get();
  BattleMap* map = BackgroundMap.get();
  // Without a map or a first spawn place the showcase stays where the scene put it.
  if (showcase == nullptr || map == nullptr || map->SpawnPlaces.empty()) return;
  GameObject* place = map->SpawnPlaces.front().get();
  if (place == nullptr) return;
  showcase->transform().SetPositionAndRotation(place->transform().position(),
                                               place->transform().rotation());
}

// --- animated windows

void MainMenu::WindowIn(Animator* window) {
  if (window == nullptr) return;
  GameObject& object = window->gameObject();
  if (object.activeSelf()) return;
  CancelInvoke("Hide " + object.name());
  object.SetActive(true);
  window->SetTrigger("In");
  // An object can be active itself and still be hidden by an inactive parent; the log line tells
  // the two apart.
  if (!object.activeInHierarchy()) world().log().Info(object.name() + " is not shown");
}

void MainMenu::WindowOut(Animator* window) {
  if (window == nullptr) return;
  GameObject& object = window->gameObject();
  if (!object.activeSelf()) return;
  window->SetTrigger("Out");
  const Ref<GameObject> hiding(&object);
  // The window stays active for kWindowOutSeconds so that its Out animation can be seen. The
  // timer's name includes the object's name, so cancelling one window's hiding leaves the others'
  // timers running. The Ref covers a window destroyed before the time is up.
  Invoke("Hide " + object.name(), kWindowOutSeconds, [hiding] {
    if (GameObject* shown = hiding.get()) shown->SetActive(false);
  });
}

// --- bonuses

void MainMenu::ClickBonusVideo(bool small_window) {
  // Remembered until CheckCharacterReward, which uses it to choose between the small window and
  // the text.
  isSmallWindow = small_window;
}

void MainMenu::CheckCharacterReward(bool completed, std::string_view advertiser) {
  World& w = world();
  w.log().Info("Closed rewarded from: " + std::string(advertiser) + " -> Completed " +
               (completed ? "True" : "False"));
  // A video that was not completed is logged but draws no number and opens no window.
  if (!completed) return;
  GameData& data = GameData::Of(w);
  data.BONUS = DrawBonusNumber(data.BONUS, data.BONUS_YEARLY, data.BONUS_MONTHLY, w.rng());
  if (isSmallWindow) {
    Animator* window = BonusVideoSmallAnimator.get();
    WindowIn(window);
    BlockSmallWindowButton();
    if (window != nullptr) {
      Transform& icons = window->gameObject().transform();
      for (int i = 0; i < icons.childCount(); ++i) {
        GameObject& child = icons.GetChild(i)->gameObject();
        // The icons are named after the bonus numbers: if BONUS is 3, the child named "3" is shown
        // and the others are hidden. The child named "Button" is the window's close button and
        // keeps its state.
        if (child.name() != "Button") child.SetActive(child.name() == std::to_string(data.BONUS));
      }
    }
  } else if (Text* text = BonusText.get()) {
    text->SetText(std::string(BonusTextOf(data.BONUS)));
  }
}

// Disables the close button for a second, both when the window opens and when it closes, so that a
// quick second press has no effect. A window without such a button is left alone.
void MainMenu::BlockSmallWindowButton() {
  Animator* window = BonusVideoSmallAnimator.get();
  if (window == nullptr) return;
  Transform* close = window->gameObject().transform().Find("Button");
  auto* button = close != nullptr ? close->gameObject().GetComponent<Button>() : nullptr;
  if (button == nullptr) return;
  button->SetInteractable(false);
  const Ref<Button> blocked(button);
  Invoke("UnblockSmallWindowButton", kSmallWindowBlockSeconds, [blocked] {
    if (Button* again = blocked.get()) again->SetInteractable(true);
  });
}

bool MainMenu::ClickCloseSmallBonusWindow() {
  if (Busy("ClickCloseSmallBonusWindow")) return false;
  CancelInvoke("ClickCloseSmallBonusWindow");
  WindowOut(BonusVideoSmallAnimator.get());
  BlockSmallWindowButton();
  return true;
}

bool MainMenu::ClickCloseYearlyBonus() {
  if (Busy("ClickCloseYearlyBonus")) return false;
  CancelInvoke("ClickCloseYearlyBonus");
  return true;
}

bool MainMenu::ClickCloseMonthlyBonus() {
  if (Busy("ClickCloseMonthlyBonus")) return false;
  CancelInvoke("ClickCloseMonthlyBonus");
  return true;
}

void MainMenu::GetYearlyBonus() {
  StartRoutine(OneFrameThen("GetYearlyBonus"));
}

void MainMenu::GetMonthlyBonus() {
  StartRoutine(OneFrameThen("GetMonthlyBonus"));
}

Routine MainMenu::OneFrameThen(std::string what) {
  co_await NextFrame{};
  if (what != "GetYearlyBonus") co_return;
  World& w = world();
  w.log().Info("GetYearlyBonus");
  GameData& data = GameData::Of(w);
  // A number already drawn is kept, so repeated calls do not draw again.
  if (data.BONUS_YEARLY == kNoBonus) {
    data.BONUS_YEARLY = DrawBonusNumber(data.BONUS, data.BONUS_YEARLY, data.BONUS_MONTHLY, w.rng());
  }
}

// --- backend and version check

void MainMenu::CallUpdateYourGame() {
  world().log().Info("CallUpdateYourGame");
  // No routine is started to clear the flag, so handlers that ask Busy refuse clicks behind the
  // update window. ClickUpdate does not ask and still opens the store page.
  isInAnimation = true;
  WindowIn(UpdateAnimator.get());
}

void MainMenu::SaveDataToCloud() {
  world().log().Info("SaveDataToCloud");
  // CloudSave checks for itself that the player is authenticated, so this may be called at any
  // time; without one in the scene only the log line is written.
  if (CloudSave* cloud = world().Find<CloudSave>()) cloud->SaveDataToCloud();
}

// --- adverts, links, leaving

void MainMenu::showad() {
  // The loading picture covers the wait of kLoadingAdSeconds and is taken down just before the
  // advert is asked for, so it does not stay up if no advert appears.
  SetShown(loadingAdImage.get(), true);
  Invoke("showad", kLoadingAdSeconds, [this] {
    SetShown(loadingAdImage.get(), false);
    admanager::Of(world()).ShowGenericVideoAd();
  });
}

void MainMenu::rateus() {
  Device::Of(world()).OpenUrl(menu_links::kStorePage);
}

void MainMenu::moregames() {
  Device::Of(world()).OpenUrl(menu_links::kMakerListing);
}

void MainMenu::opepolicyLink() {
  Device::Of(world()).OpenUrl(menu_links::kPrivacyPolicy);
}

void MainMenu::ClickUpdate() {
  Device::Of(world()).OpenUrl(menu_links::kStorePage);
}

void MainMenu::exitgame() {
  world().RequestQuit();
}

void MainMenu::ClickQuit() {
  world().RequestQuit();
}

void MainMenu::ShowExitPanel() {
  SetShown(ExitPanel.get(), true);
}

}  // namespace bs

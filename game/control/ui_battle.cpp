/*
 * Runs the online battle screen: turn buttons go to the ship's MyCamera, timer and ping values
 * become coloured text, and leaving runs as a chain of delayed steps. isNextMap links the map-time
 * methods with the info button, and skipClicked carries a press of Skip through to the answer
 * about leaving. SetPing also writes the connection flag in GameData, so it matters beyond the
 * display.
 */
#include "game/control/ui_battle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/control/battle_chat.h"
#include "game/control/my_camera.h"
#include "game/core/battle_bonus.h"
#include "game/core/game_data.h"
#include "game/core/scene_index.h"
#include "game/data/pref_keys.h"
#include "game/menus/admanager.h"
#include "game/ships/ship_game_stats.h"
#include "net/network_service.h"

namespace bs {
namespace {

struct UiBattleSlot {
  Ref<UI_Battle> screen;
};

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// The number picks the child by name: bonus 3 turns on the child "3". Numbers below 1 leave the
// group as it is.
void ShowBonusIcon(const Ref<GameObject>& group, int bonus) {
  if (bonus < 1) return;
  GameObject* holder = group.get();
  if (holder == nullptr) return;
  holder->SetActive(true);
  if (Transform* icon = holder->transform().Find(std::to_string(bonus)))
    icon->gameObject().SetActive(true);
}

float Fraction(float value, float full) {
  return std::clamp(value / full, 0.0f, 1.0f);
}

// Whole minutes and two-digit seconds of a time left ("9:05"); negative times show as 0:00.
std::string MinutesSeconds(float seconds) {
  const float whole = std::isfinite(seconds) ? std::nearbyint(seconds) : 0.0f;
  const long total = whole > 0.0f ? static_cast<long>(whole) : 0L;
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace

UI_Battle* UI_Battle::instance(World& world) {
  return world.Context<UiBattleSlot>().screen.get();
}

void UI_Battle::Awake() {
  Ref<UI_Battle>& slot = world().Context<UiBattleSlot>().screen;
  if (!slot) slot = this;
}

void UI_Battle::Start() {
  BattleScreen::Start();
  const GameData& data = GameData::Of(world());
  if (data.BONUS != kNoBonus || data.BONUS_MONTHLY != kNoBonus || data.BONUS_YEARLY != kNoBonus) {
    // The three groups share one parent, so the first is enough to reach the panel. The panel must
    // be active for an icon inside it to be seen.
    if (GameObject* group = Bonuses[0].get()) {
      if (Transform* panel = group->transform().parent()) panel->gameObject().SetActive(true);
    }
  }
  ShowBonusIcon(Bonuses[0], data.BONUS_YEARLY);
  ShowBonusIcon(Bonuses[1], data.BONUS);
  ShowBonusIcon(Bonuses[2], data.BONUS_MONTHLY);
}

// MyCamera sets cam in its Start; until then the ship in GameData is asked. With neither, the turn
// buttons do nothing.
MyCamera* UI_Battle::Cam() const {
  if (MyCamera* own = cam.get()) return own;
  GameObject* ship = GameData::Of(world()).MY_SHIP;
  return ship != nullptr ? ship->GetComponent<MyCamera>() : nullptr;
}

// --- steering

void UI_Battle::gotoright() {
  if (MyCamera* input = Cam()) input->newgoright();
}

void UI_Battle::gotoLeft() {
  if (MyCamera* input = Cam()) input->newgoLeft();
}

// --- game info

void UI_Battle::ClickCallGameInfo() {
  PlayClick();
  GameObject* panel = GameInfo.get();
  if (panel == nullptr) return;
  GameObject* ship = GameData::Of(world()).MY_SHIP;
  if (panel->activeSelf()) {
    // The battle buttons come back only for a ship that is active in the scene, so closing the
    // panel while it is hidden leaves them off.
    panel->SetActive(false);
    // At the end of a map the countdown stays up and the buttons wait for the next map.
    if (!isNextMap && ship != nullptr && ship->activeInHierarchy()) ShowBattleButtons(true);
    return;
  }
  panel->SetActive(true);
  if (BattleChat* chat = world().Find<BattleChat>()) chat->CloseChat();
  ShowBattleButtons(false);
  if (ship != nullptr) {
    if (auto* stats = ship->GetComponent<ShipGameStats>()) stats->ShowGameStats();
  }
}

void UI_Battle::ShowGameInfoPnl(bool show) {
  SetShown(GameInfo, show);
}

// Undoes the countdown's labels and flag, but leaves the panel and the battle buttons as they are.
void UI_Battle::ShowMapTime() {
  isNextMap = false;
  if (Text* next = GameInfoNextMapTime.get()) next->gameObject().SetActive(false);
  SetShown(GameInfoPing, true);
  SetShown(GameInfoTime, true);
  if (Text* ping = NetPing.get()) ping->gameObject().SetActive(true);
  if (Text* time = MapTimeValue.get()) time->gameObject().SetActive(true);
}

void UI_Battle::ShowNextMapTime() {
  // While this is set, closing the panel doesn't bring the battle buttons back.
  isNextMap = true;
  ShowGameInfoPnl(true);
  ShowBattleButtons(false);
  if (Text* next = GameInfoNextMapTime.get()) next->gameObject().SetActive(true);
  SetShown(GameInfoPing, false);
  SetShown(GameInfoTime, false);
  if (Text* ping = NetPing.get()) ping->gameObject().SetActive(false);
  if (Text* time = MapTimeValue.get()) time->gameObject().SetActive(false);
}

void UI_Battle::SetMapTime(float seconds_left) {
  Text* text = MapTimeValue.get();
  if (text == nullptr) return;
  text->SetText(MinutesSeconds(seconds_left));
  // At 300 seconds left both green and red are 0.5; from 600 up the text is fully green.
  const float green = Fraction(seconds_left, kMapTimeColourSeconds);
  text->SetColor({1.0f - green, green, 0.0f, 1.0f});
}

void UI_Battle::SetNextMapTime(float seconds_left) {
  if (Text* text = GameInfoNextMapTime.get())
    text->SetText("NEXT MAP IN: " + MinutesSeconds(seconds_left));
}

void UI_Battle::SetPing(int ping_ms) {
  if (Text* text = NetPing.get()) {
    text->SetText(std::to_string(ping_ms));
    const float red = Fraction(static_cast<float>(ping_ms), static_cast<float>(kPingTooHighMs));
    text->SetColor({red, 1.0f - red, 0.0f, 1.0f});
  }
  // Stands outside the label check, so the connection is judged even on a screen without a ping
  // label. A ping of 999 is still usable, 1000 is not.
  const bool too_high = ping_ms >= kPingTooHighMs;
  SetShown(PingIsToHigh, too_high);
  GameData::Of(world()).IS_CONNECTION_OK = !too_high;
}

// --- leaving

void UI_Battle::Skip() {
  ClickLeaveTheGame();
  // The mark lasts until the question is answered: yes stores the tutorial preference, no clears
  // the mark, so leaving later by the ordinary button doesn't store it.
  skipClicked = true;
}

void UI_Battle::ClickLeaveTheGameNo() {
  BattleScreen::ClickLeaveTheGameNo();
  skipClicked = false;
}

void UI_Battle::ClickLeaveTheGameYes() {
  World& w = world();
  if (skipClicked) {
    Preferences::Of(w).SetInt(pref_keys::kTutorial.name, 1);
  }
  PlayClick();
  // The connection is dropped at once, before the cover shows. The delays then run one after the
  // other, so the menu load is due 0.5 + 0.2 = 0.7 after the press.
  if (auto* network = w.FindSystem<net::NetworkService>()) network->Disconnect();
  SetShown(LoadingAd, true);
  Invoke("LeaveAfterCover", kAdvertDelay, [this] { LeaveAfterCover(); });
}

void UI_Battle::LeaveAfterCover() {
  SetShown(LoadingAd, false);
  admanager::Of(world()).ShowGenericVideoAd();
  // The menu never waits for the advert.
  Invoke("LoadMainMenu", kMenuDelay,
         [this] { world().scenes().LoadScene(scene_index::kMainMenu); });
}

}  // namespace bs

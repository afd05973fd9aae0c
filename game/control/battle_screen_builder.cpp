/*
 * Builds the battle canvas in code for two screens, the online one and the campaign level's.
 * BuildShared creates what both need under one root and stores the references in the screen it is
 * given; each public builder then adds its own elements, moves the leave dialog forward and
 * finally hands the root to AnchorToNearEdges. The button listeners hold the screen as a raw
 * pointer, so it has to live as long as the buttons do. Creation order matters, because later
 * siblings are drawn over earlier ones.
 */
#include "game/control/battle_screen_builder.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/battle_buttons.h"
#include "game/control/battle_widget_style.h"
#include "game/control/new_ui_controller.h"
#include "game/control/screen_edges.h"
#include "game/control/ui_battle.h"
#include "game/core/battle_bonus.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"

namespace bs {
namespace {

constexpr Vec2 kReference = kBattleScreenReference;
constexpr Vec2 kBattleButtonSize{120, 120};
constexpr int kScoreRows = 10;
// Gold figures that can fly at once, and the counter's pulse when one arrives.
constexpr int kGoldFigures = 6;
constexpr float kGoldPulseSeconds = 0.4f;
// Dark glass over the sea: the battle stays visible behind every control.
const Color kPanelColor{0.02f, 0.05f, 0.1f, 0.6f};
// Translucent, so the button's face shows through the reload fill.
const Color kIndicatorColor{0.95f, 0.7f, 0.2f, 0.45f};
const Color kHealthColor{0.25f, 0.85f, 0.35f, 0.95f};
const Color kGoldColor{1.0f, 0.84f, 0.3f, 1.0f};
// The game-info panel is a sheet of parchment with dark ink, so the captain's own row in the
// game's dark blue reads beside the others; its foot is a dark band where the ping and the map
// time keep their green-to-red colours readable.
const Color kParchment{0.93f, 0.88f, 0.76f, 0.98f};
const Color kInk{0.2f, 0.13f, 0.07f, 1.0f};
const Color kCaptionInk{0.45f, 0.3f, 0.15f, 1.0f};
const Color kFootBand{0.1f, 0.08f, 0.06f, 0.92f};
constexpr float kPanelCorner = 18.0f;

// The colour goes to both the image and its rounded face. With shown false the panel starts
// inactive, yet children can still be added to it, as the leave dialog and the game info do.
GameObject* Panel(World& w, const char* name, GameObject* parent, Vec2 at, Vec2 size, bool shown,
                  Color color = kPanelColor) {
  GameObject* panel = &ui::CreateImage(w, name, parent, at, size, color)->gameObject();
  RoundedFace(*panel, color, kPanelCorner);
  panel->SetActive(shown);
  return panel;
}

// Adds to the listeners already there and hands the button back, so creating and wiring a button
// fit in one expression.
Button* OnClick(Button* button, std::function<void()> call) {
  button->onClick().AddListener(std::move(call));
  return button;
}

// The name does double duty: BattleButtons takes it at start as the stem of the saved position and
// sends the object's current name to the HUD on a click, so another name here changes both.
GameObject* BattleButton(World& w, const char* name, GameObject* holder, const char* label,
                         Vec2 at) {
  Button* button = StyledButton(w, name, holder, label, at, kBattleButtonSize, 24);
  GameObject* object = &button->gameObject();
  auto* forward = object->AddComponent<BattleButtons>();
  button->onClick().AddListener([forward] { forward->ClickBattleButton(); });
  return object;
}

Image* ReloadIndicator(World& w, const char* name, GameObject* button) {
  Image* fill = ui::CreateImage(w, name, button, {}, kBattleButtonSize, kIndicatorColor);
  fill->SetType(Image::Type::kFilled);
  // Full just after a shot, it sinks to the bottom edge as the gun reloads; the button's name is
  // moved after it so that the name is drawn over the fill.
  fill->SetFillMethod(Image::FillMethod::kVertical);
  fill->SetFillOrigin(Image::kOriginBottom);
  // The fill covers the button, so it must let taps through to it.
  fill->SetRaycastTarget(false);
  // Stretching ties the fill to its button, so it follows when BattleButtons applies the player's
  // size. The inset of 6 on each side leaves 108 by 108 of a 120 by 120 button.
  fill->rectTransform()->Stretch();
  fill->rectTransform()->SetOffsetMin({6, 6});
  fill->rectTransform()->SetOffsetMax({-6, -6});
  if (Transform* label = button->transform().Find("Text")) label->SetAsLastSibling();
  return fill;
}

// The speed slider as a dark groove with a pale fill and a white knob.
void StyleSpeedSlider(Slider& slider) {
  // The root must carry an Image, and so must the fill and the handle if they exist; a part whose
  // path is not found keeps its colour.
  Transform& root = slider.gameObject().transform();
  root.gameObject().GetComponent<Image>()->SetColor(kBattleButtonColor);
  if (Transform* fill = root.Find("Fill Area/Fill")) {
    fill->gameObject().GetComponent<Image>()->SetColor({0.55f, 0.8f, 1.0f, 0.8f});
  }
  if (Transform* handle = root.Find("Handle Slide Area/Handle")) {
    handle->gameObject().GetComponent<Image>()->SetColor(Color::white());
  }
}

// The gold counter "Gold" that the player's battle gold flies to, with its short pulse
// "EarnGoldAnim", and the scene's pool of flying gold figures ("GoldToGet"), each showing its
// amount in "GoldTxt".
void BuildGoldCounter(World& w, GameObject* root) {
  // Right of the hull bar, clear of the name, INFO and CHAT on the left and X on the right.
  Text* counter = StyledLabel(w, "Gold", root, "GOLD", {380, 320}, {160, 40}, 24);
  counter->SetColor(kGoldColor);
  counter->SetAlignment(TextAnchor::kMiddleCenter);
  auto* pulse = counter->gameObject().AddComponent<Animator>();
  // Idle writes the scale back to one, so a finished pulse leaves no trace on the counter.
  pulse->AddState({"Idle", 0.0f, false, 1.0f,
                   [](GameObject& o, float) { o.transform().SetLocalScale(Vec3::one()); }});
  pulse->AddState({"EarnGoldAnim", kGoldPulseSeconds, false, 1.0f, [](GameObject& o, float t) {
                     // Half a sine wave: the scale is 1 at t = 0, 1.3 at t = 0.5 and 1 again at t
                     // = 1, so the pulse begins and ends at the resting size without a jump.
                     const float grow = 1.0f + 0.3f * std::sin(Mathf::Clamp01(t) * Mathf::kPI);
                     o.transform().SetLocalScale({grow, grow, 1.0f});
                   }});
  pulse->AddTransition({std::string(Animator::kAnyState),
                        "EarnGoldAnim",
                        {{Animator::Condition::Mode::kTrigger, "EarnGold"}},
                        {}});
  // This transition has no condition, so the return to Idle needs no trigger of its own.
  pulse->AddTransition({"EarnGoldAnim", "Idle", {}, 1.0f});
  // The scene's effects are built first; they wake only when the scene's build ends.
  GameObject* effects = w.Find("ParticleEfects");
  auto* pool = effects != nullptr ? effects->GetComponent<ParticleEfects>() : nullptr;
  // Without the effects the counter and its pulse still exist, but no flying figures are made.
  if (pool == nullptr) return;
  // All six figures are made up front and start inactive; they are appended to the list, after
  // whatever it already holds.
  for (int i = 0; i < kGoldFigures; ++i) {
    Text* figure = StyledLabel(w, "GoldToGet", root, "", {}, {140, 40}, 26);
    figure->SetRaycastTarget(false);
    auto* gold = figure->gameObject().AddComponent<EarnedGold>();
    gold->GoldTxt = StyledLabel(w, "GoldTxt", &figure->gameObject(), "", {}, {140, 40}, 26);
    gold->GoldTxt->SetColor(kGoldColor);
    gold->GoldTxt->SetAlignment(TextAnchor::kMiddleCenter);
    gold->MyGoldAnim = pulse;
    gold->endPos = counter->transform().position();
    figure->gameObject().SetActive(false);
    pool->GoldsToGet.emplace_back(&figure->gameObject());
  }
}

// Lays the screen out in two layers. The sailing and firing controls go under the BattleButtons
// holder, so ShowBattleButtons hides them together; the X button, hull bar, gold counter and leave
// dialog hang on the root and are not touched by it. Returns the root for the callers to add to.
GameObject* BuildShared(World& w, BattleScreen* screen) {
  Canvas* canvas = ui::CreateFittedCanvas(w, "Battle Canvas", kReference);
  GameObject* root = &canvas->gameObject();

  RectTransform* holder_rect = ui::CreateElement(w, "BattleButtons", root, {}, kReference);
  // The holder fills the canvas, so positions under it read the same as positions under the root.
  holder_rect->Stretch();
  GameObject* holder = &holder_rect->gameObject();
  screen->BattleButtons = holder;

  Slider* speed = ui::CreateSlider(w, "speedHolder", holder, {0, -320}, {360, 40});
  // onchangeSpeed is empty, so moving the slider takes effect when Throttle next reads its value.
  speed->onValueChanged().AddListener([screen](float) { screen->onchangeSpeed(); });
  StyleSpeedSlider(*speed);
  screen->speedHolder = speed;
  OnClick(StyledButton(w, "downspeed", holder, "-", {-220, -320}, {60, 60}, 34),
          [screen] { screen->downspeed(); });
  OnClick(StyledButton(w, "upspeed", holder, "+", {220, -320}, {60, 60}, 34),
          [screen] { screen->upspeed(); });
  OnClick(StyledButton(w, "gotoLeft", holder, "<", {-560, 0}, {100, 100}, 56),
          [screen] { screen->gotoLeft(); });
  OnClick(StyledButton(w, "gotoright", holder, ">", {560, 0}, {100, 100}, 56),
          [screen] { screen->gotoright(); });

  // The bottom row as the controls screen places it by default: shoot at the bottom-left
  // corner, the gun buttons from the bottom-right corner inward.
  screen->ShootBtn = BattleButton(w, "ButtonLongRange", holder, "FIRE", {-580, -300});
  GameObject* deck_gun = BattleButton(w, "LongRangBtn", holder, "DECK GUN", {460, -300});
  GameObject* left = BattleButton(w, "ShortRangeLeftBtn", holder, "LEFT", {340, -300});
  GameObject* right = BattleButton(w, "ShortRangeRightBtn", holder, "RIGHT", {580, -300});
  screen->LongRangBtn = deck_gun;
  screen->ShortRangeLeftBtn = left;
  screen->ShortRangeRightBtn = right;
  screen->LongRangShootIndicator = ReloadIndicator(w, "LongRangShootIndicator", deck_gun);
  screen->ShortRangeLeftShootIndicator = ReloadIndicator(w, "ShortRangeLeftShootIndicator", left);
  screen->ShortRangeRightShootIndicator =
      ReloadIndicator(w, "ShortRangeRightShootIndicator", right);

  OnClick(StyledButton(w, "ClickLeaveTheGame", root, "X", {580, 320}, {100, 60}, 28),
          [screen] { screen->ClickLeaveTheGame(); });

  // The player's own ship: its health as a bar across the top of the screen.
  GameObject* health = Panel(w, "HealthHolder", root, {0, 326}, {380, 40}, true);
  Image* bar = ui::CreateImage(w, "Health", health, {}, {380, 40}, kHealthColor);
  bar->SetType(Image::Type::kFilled);
  bar->SetFillMethod(Image::FillMethod::kHorizontal);
  bar->SetRaycastTarget(false);
  // An inset of 8 on each side leaves 364 by 24 of the 380 by 40 panel for the bar.
  bar->rectTransform()->Stretch();
  bar->rectTransform()->SetOffsetMin({8, 8});
  bar->rectTransform()->SetOffsetMax({-8, -8});
  // Created after the bar, so the word is drawn over the fill.
  StyledLabel(w, "HealthLabel", health, "HULL", {}, {380, 40}, 18)
      ->SetAlignment(TextAnchor::kMiddleCenter);

  BuildGoldCounter(w, root);

  GameObject* leave_dialog = Panel(w, "LeaveTheGame", root, {0, 0}, {520, 260}, false);
  StyledLabel(w, "Question", leave_dialog, "LEAVE THE GAME?", {0, 50}, {480, 60}, 30)
      ->SetAlignment(TextAnchor::kMiddleCenter);
  OnClick(StyledButton(w, "ClickLeaveTheGameYes", leave_dialog, "YES", {-110, -60}, {160, 70}, 26),
          [screen] { screen->ClickLeaveTheGameYes(); });
  OnClick(StyledButton(w, "ClickLeaveTheGameNo", leave_dialog, "NO", {110, -60}, {160, 70}, 26),
          [screen] { screen->ClickLeaveTheGameNo(); });
  screen->LeaveTheGame = leave_dialog;

  GameObject* sound = w.CreateObject("ClickButtonSound", root);
  auto* click = sound->AddComponent<AudioSource>();
  // The source must stay silent until PlayClick; otherwise the click would sound as the scene
  // starts.
  click->SetPlayOnAwake(false);
  // Without a clip named "Click" the source stays empty, which PlayClick checks before playing.
  if (AudioClipHandle clip = AudioClips::Of(w).Find("Click")) click->SetClip(clip);
  screen->ClickButtonSound = click;
  return root;
}

// Texts on dark glass read in white; the screen recolours some of them as the battle runs.
void WhiteTexts(GameObject& panel) {
  // The search has to take in the object's own Text, which is all the ping warning has, and
  // inactive ones, since the next-map text is already hidden when this runs.
  for (Text* text : panel.GetComponentsInChildren<Text>(true)) text->SetColor(Color::white());
}

// One column of the score table: name becomes the object name of its cell in each row, caption the
// heading's text. x is the cell's centre measured from the row's centre: CAPTAIN at -230 with a
// width of 300 runs from -380, the left edge of the 760 wide row, to -80.
struct ScoreColumn {
  const char* name;
  const char* caption;
  float x;
  float width;
};
constexpr std::array<ScoreColumn, 4> kScoreColumns{{{"Name", "CAPTAIN", -230, 300},
                                                    {"Score", "POINTS", 90, 110},
                                                    {"Kills", "KILLS", 210, 110},
                                                    {"Deaths", "DEATHS", 320, 110}}};
// The top row's centre. Ten rows at a step of 40 run from 180 down to 180 - 9 * 40 = -180, centred
// on the board, so a change to kScoreRows or the step needs a new top as well.
constexpr float kScoreTop = 180.0f;
constexpr float kScoreRowStep = 40.0f;

// Builds the empty table and returns the board. Rows are named by number from "0" at the top and
// cells by column, so a cell can be reached by names alone; the texts stay blank until the holder
// of the board fills them.
GameObject* BuildScoreboard(World& w, GameObject* game_info) {
  constexpr float kBoardY = 30.0f;
  RectTransform* board = ui::CreateElement(w, "Scoreboard", game_info, {0, kBoardY}, {760, 400});
  GameObject* rows = &board->gameObject();
  for (int i = 0; i < kScoreRows; ++i) {
    GameObject* row =
        &ui::CreateElement(w, std::to_string(i), rows,
                           {0, kScoreTop - kScoreRowStep * static_cast<float>(i)}, {760, 36})
             ->gameObject();
    for (const ScoreColumn& column : kScoreColumns) {
      Text* cell = ui::CreateText(w, column.name, row, "", {column.x, 0}, {column.width, 36});
      cell->SetColor(kInk);
      cell->SetFontSize(22);
      cell->SetAlignment(TextAnchor::kMiddleLeft);
    }
  }
  // Column captions over the first row, beside the board so its rows stay the only children.
  GameObject* captions = &ui::CreateElement(w, "ScoreCaptions", game_info,
                                            {0, kBoardY + kScoreTop + kScoreRowStep}, {760, 30})
                              ->gameObject();
  // The headings reuse the columns' x and width, so they line up with the cells. Their strip lies
  // at 30 + 180 + 40 = 250 in the panel, one step above the first row at 210.
  for (const ScoreColumn& column : kScoreColumns) {
    Text* caption = ui::CreateText(w, column.caption, captions, column.caption, {column.x, 0},
                                   {column.width, 30});
    caption->SetColor(kCaptionInk);
    caption->SetFontSize(16);
    caption->SetFontStyle(FontStyle::kBold);
    caption->SetAlignment(TextAnchor::kMiddleLeft);
  }
  return rows;
}

// Panel, group and icon all start inactive, so an icon is seen only once all three are switched
// on. The icons of a group share one spot and would cover each other if shown together. out
// receives the groups in the order of kGroups: yearly, match, monthly.
GameObject* BuildBonusGroups(World& w, GameObject* root, std::array<Ref<GameObject>, 3>& out) {
  GameObject* panel = &ui::CreateElement(w, "Bonuses", root, {0, 320}, {330, 70})->gameObject();
  panel->SetActive(false);
  constexpr std::array<const char*, 3> kGroups{"YearlyBonus", "MatchBonus", "MonthlyBonus"};
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    // The groups stand at x = -110, 0 and 110; being 100 wide, they leave gaps of 10 between them.
    GameObject* group = &ui::CreateElement(w, kGroups[g], panel,
                                           {-110.0f + 110.0f * static_cast<float>(g), 0}, {100, 70})
                             ->gameObject();
    // The speed bonus, number 0, has no icon.
    for (int n = 1; n < kBonusCount; ++n) {
      Image* icon = ui::CreateImage(w, std::to_string(n), group, {}, {60, 60});
      icon->SetSprite("Bonus" + std::to_string(n));
      icon->gameObject().SetActive(false);
    }
    group->SetActive(false);
    out[g] = group;
  }
  return panel;
}

}  // namespace

UI_Battle* BuildBattleScreen(World& w, GameObject& scripts, const BattleScreenOptions& options) {
  // Opened before the first component is added and held until the return, so everything is created
  // and linked within one build scope.
  World::BuildScope scope(w);
  auto* screen = scripts.AddComponent<UI_Battle>();
  GameObject* root = BuildShared(w, screen);

  OnClick(StyledButton(w, "ClickCallGameInfo", root, "INFO", {-580, 320}, {100, 60}),
          [screen] { screen->ClickCallGameInfo(); });
  if (options.skip_button) {
    OnClick(StyledButton(w, "Skip", root, "SKIP", {440, 320}, {140, 60}),
            [screen] { screen->Skip(); });
  }

  GameObject* info = Panel(w, "GameInfo", root, {0, 20}, {820, 560}, false, kParchment);
  screen->Scoreboard = BuildScoreboard(w, info);
  // The band is 76 high around -234, so it runs from -272 to -196: 8 above the panel's lower edge
  // at -280 and clear of the last score row, which ends at -168.
  Image* foot = ui::CreateImage(w, "InfoFoot", info, {0, -234}, {796, 76}, kFootBand);
  // This comes to 12, tighter than the panel's 18, so the band's corners sit within the panel's
  // curve.
  foot->SetCornerRadius(kPanelCorner - 6.0f);
  foot->SetRaycastTarget(false);
  GameObject* foot_texts = &foot->gameObject();
  // The captions are kept as objects and the values beside them as Text, whose content can be
  // rewritten.
  screen->GameInfoPing =
      &ui::CreateText(w, "GameInfoPing", foot_texts, "PING:", {-300, 0}, {140, 40})->gameObject();
  screen->NetPing = ui::CreateText(w, "NetPing", foot_texts, "", {-190, 0}, {100, 40});
  screen->GameInfoTime =
      &ui::CreateText(w, "GameInfoTime", foot_texts, "MAP TIME:", {90, 0}, {160, 40})->gameObject();
  screen->MapTimeValue = ui::CreateText(w, "MapTimeValue", foot_texts, "", {220, 0}, {100, 40});
  // It spans -200 to 200 and so overlaps the ping value, which spans -240 to -140; that is why it
  // starts hidden.
  Text* next_map = ui::CreateText(w, "GameInfoNextMapTime", foot_texts, "", {0, 0}, {400, 40});
  next_map->gameObject().SetActive(false);
  screen->GameInfoNextMapTime = next_map;

  GameObject* warning =
      &ui::CreateText(w, "PingIsToHigh", root, "HIGH PING", {0, 250}, {400, 50})->gameObject();
  for (Text* text : foot_texts->GetComponentsInChildren<Text>(true)) {
    text->SetFontSize(20);
    text->SetAlignment(TextAnchor::kMiddleLeft);
  }
  // The loop above has set this text to the left with the others, so centring it must come
  // afterwards.
  next_map->SetAlignment(TextAnchor::kMiddleCenter);
  WhiteTexts(*foot_texts);
  WhiteTexts(*warning);
  warning->SetActive(false);
  screen->PingIsToHigh = warning;
  BuildBonusGroups(w, root, screen->Bonuses);

  screen->GameInfo = info;
  // Drawn after the game info, so the dialog and the advert cover lie on top.
  screen->LeaveTheGame->transform().SetAsLastSibling();
  // Created after the dialog was moved to the end, so this cover lies over the dialog too.
  GameObject* loading_ad = Panel(w, "LoadingAd", root, {}, kReference, false);
  loading_ad->GetComponent<RectTransform>()->Stretch();
  StyledLabel(w, "Text", loading_ad, "LOADING", {}, {400, 80}, 40)
      ->SetAlignment(TextAnchor::kMiddleCenter);
  screen->LoadingAd = loading_ad;
  // Runs once the root has all its elements; one added later would miss this step.
  AnchorToNearEdges(*root, kReference);
  return screen;
}

// The level screen adds just two buttons to the shared part, in the top-left area where the online
// screen has INFO, and leaves the references of the shared controls as BuildShared set them.
NewUi_Controller* BuildLevelScreen(World& w, GameObject& scripts) {
  World::BuildScope scope(w);
  auto* screen = scripts.AddComponent<NewUi_Controller>();
  GameObject* root = BuildShared(w, screen);
  OnClick(StyledButton(w, "Restart", root, "RESTART", {-560, 320}, {140, 60}),
          [screen] { screen->Restart(); });
  OnClick(StyledButton(w, "Home", root, "HOME", {-400, 320}, {140, 60}),
          [screen] { screen->Home(); });
  // Both buttons were added after the dialog, so it has to move to the end to be drawn in front of
  // them.
  screen->LeaveTheGame->transform().SetAsLastSibling();
  AnchorToNearEdges(*root, kReference);
  return screen;
}

}  // namespace bs

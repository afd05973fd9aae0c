/*
 * Assembles the team battle from the shared online battle parts. The parts come first, since the
 * team table, the gold figures and the controller all attach to objects in them; the widgets are
 * then anchored to the screen edges, and the controller is wired to parts and table before it is
 * provided as a service. Missing optional pieces, such as the effect pool or a scoreboard row, are
 * skipped and the scene is still built.
 */
#include "scenes/team_battle_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/control/battle_screen_builder.h"
#include "game/control/screen_edges.h"
#include "game/control/ui_battle.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"
#include "game/effects/tips.h"
#include "game/online/battle_map.h"
#include "game/online/team_battle_controller.h"
#include "game/online/team_ui_battle.h"
#include "game/ships/battle_control.h"
#include "game/ships/team_records.h"
#include "scenes/online_battle_parts.h"
#include "scenes/team_battle_settings.h"

namespace bs {
namespace {

constexpr int kTableRows = 10;
// Size of the pool of figures, and so how many can be in flight at once.
constexpr int kGoldFigures = 3;
const Color kGold{1.0f, 0.84f, 0.2f, 1.0f};

// Gold figures for the captain's hits and the win bonus, flying to the top right corner.
void BuildGoldFigures(World& world, const OnlineBattleParts& parts) {
  auto* pool = parts.effects != nullptr ? parts.effects->GetComponent<ParticleEfects>() : nullptr;
  // Without the effect pool nothing could launch the figures, so neither they nor the counter are
  // made.
  if (pool == nullptr) return;
  RectTransform* counter =
      ui::CreateElement(world, "GoldCounter", parts.canvas, {580, 330}, {60, 40});
  for (int i = 0; i < kGoldFigures; ++i) {
    Text* amount =
        ui::CreateText(world, "GoldToGet" + std::to_string(i), parts.canvas, "", {}, {160, 50});
    amount->SetFontSize(32);
    amount->SetFontStyle(FontStyle::kBold);
    amount->SetColor(kGold);
    auto* gold = amount->gameObject().AddComponent<EarnedGold>();
    gold->GoldTxt = amount;
    gold->endPos = counter->transform().position();
    // Figures wait inactive in the pool's list until they are needed.
    amount->gameObject().SetActive(false);
    pool->GoldsToGet.emplace_back(&amount->gameObject());
  }
}

// Adds TeamUiBattle to the scripts object and fits it to the existing scoreboard instead of
// building a new one.
TeamUiBattle* BuildTeamTable(World& world, const OnlineBattleParts& parts) {
  auto* table = parts.scripts->AddComponent<TeamUiBattle>();
  UI_Battle& screen = *parts.screen;
  GameObject* rows = screen.Scoreboard.get();
  for (int i = 0; i < kTableRows && rows != nullptr; ++i) {
    Transform* row = rows->transform().Find(std::to_string(i));
    // PlayersUI takes only the rows found, so its indexes match the row names "0" to "9" as long
    // as none is absent.
    if (row == nullptr) continue;
    auto* background = row->gameObject().AddComponent<Image>();
    // Starts fully transparent: the row looks unchanged until a colour with some alpha is set.
    background->SetColor(table->ColorDefault.WithAlpha(0.0f));
    background->SetRaycastTarget(false);
    table->PlayersUI.push_back(&row->gameObject());
  }
  // A team battle has no map time; its foot names the winner instead.
  for (GameObject* time : {screen.GameInfoTime.get(),
                           screen.MapTimeValue ? &screen.MapTimeValue->gameObject() : nullptr}) {
    if (time != nullptr) time->SetActive(false);
  }
  // The foot is reached through the time label, which was only deactivated above; destroying it
  // instead would lose this path. With no label or no parent, WinnerTxt stays unset.
  Transform* foot = screen.GameInfoTime ? screen.GameInfoTime->transform().parent() : nullptr;
  if (foot != nullptr) {
    Text* winner =
        ui::CreateText(world, "TeamResult", &foot->gameObject(), "", {160, 0}, {260, 40});
    winner->SetFontSize(24);
    winner->SetFontStyle(FontStyle::kBold);
    winner->SetColor(Color::white());
    table->WinnerTxt = winner;
  }
  return table;
}

}  // namespace

void BuildTeamBattleScene(World& world) {
  const TeamBattleSettings settings = TeamBattleSettingsFromEnvironment(world.log());
  const OnlineBattleParts parts = BuildOnlineBattleParts(world);
  TeamUiBattle* table = BuildTeamTable(world, parts);
  BuildGoldFigures(world, parts);
  // The gold counter goes to the top right corner of a long phone, as the screen's own widgets do.
  AnchorToNearEdges(*parts.canvas, kBattleScreenReference);

  // Sits on the same scripts object as the team table.
  auto* controller = parts.scripts->AddComponent<TeamBattleController>();
  controller->NumberOfPlayers = settings.NumberOfPlayers;
  controller->NetMsg = parts.status;
  controller->MapEndSound = parts.end_sound;
  controller->ui_Battle = parts.screen;
  controller->battleMap = parts.map;
  controller->teamUi = table;
  controller->tips = parts.tips;

  SceneServices& services = world.services();
  // One controller answers for both interfaces, so battle control and team records share the same
  // state.
  services.Provide<BattleControl>(*controller);
  services.Provide<TeamRecords>(*controller);
  ProvideOnlineBattleServices(world, parts);
}

}  // namespace bs

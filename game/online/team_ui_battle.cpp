/*
 * Writes participants into a fixed set of table rows at three stages: the gathering list, the
 * formed teams in their colours, and the final results. Each stage overwrites the cells it needs,
 * red rows coming before blue ones. The local player's texts are marked through OwnRowText, and
 * participants beyond the last row are not shown.
 */
#include "game/online/team_ui_battle.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ships/scoreboard.h"

namespace bs {
namespace {

constexpr const char* kName = "Name";
constexpr const char* kScore = "Score";
constexpr const char* kKills = "Kills";
constexpr const char* kDeaths = "Deaths";

std::string Shown(const TeamPlayerData& participant, const std::string& text, int local_id) {
  return participant.NetID == local_id ? OwnRowText(text) : text;
}

// Sorts a copy of the pointers, so the team keeps its own order while the records stay shared;
// equal scores keep their team order.
TeamList ByScore(const TeamList& team) {
  TeamList ordered = team;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a->Score > b->Score; });
  return ordered;
}

}  // namespace

// Gives nullptr for a row out of range, an unset row object or a missing child, so callers test
// the result before writing.
Text* TeamUiBattle::Cell(int row, const char* name) const {
  if (row < 0 || row >= Rows()) return nullptr;
  GameObject* object = PlayersUI[static_cast<std::size_t>(row)].get();
  Transform* cell = object != nullptr ? object->transform().Find(name) : nullptr;
  return cell != nullptr ? cell->gameObject().GetComponent<Text>() : nullptr;
}

// Unlike Cell, this does not check the range: the row must already be known to lie within the
// table.
Image* TeamUiBattle::Background(int row) const {
  GameObject* object = PlayersUI[static_cast<std::size_t>(row)].get();
  return object != nullptr ? object->GetComponent<Image>() : nullptr;
}

void TeamUiBattle::UpdateList(const TeamList& participants, int local_id) {
  for (int i = 0; i < Rows(); ++i) {
    Text* name = Cell(i, kName);
    Image* background = Background(i);
    if (i < static_cast<int>(participants.size())) {
      const TeamPlayerData& participant = *participants[static_cast<std::size_t>(i)];
      if (name != nullptr) name->SetText(Shown(participant, participant.MyName, local_id));
      if (background != nullptr) background->SetColor(ColorDefault);
    } else {
      if (name != nullptr) name->SetText("");
      // Only the alpha goes to zero, so the unused row turns invisible but stays in place; a later
      // call that fills it sets ColorDefault again.
      if (background != nullptr) background->SetColor(background->color().WithAlpha(0.0f));
    }
  }
}

void TeamUiBattle::ShowTeamColor(const TeamList& red, const TeamList& blue, int local_id) {
  int row = 0;
  // Looping over addresses lets the next line tell red from blue by identity, even if both lists
  // have equal contents.
  for (const TeamList* team : {&red, &blue}) {
    const Color colour = team == &red ? ColorRedTeam : ColorBlueTeam;
    for (const auto& member : *team) {
      if (row >= Rows()) return;
      if (Image* background = Background(row)) background->SetColor(colour);
      if (Text* name = Cell(row, kName)) name->SetText(Shown(*member, member->MyName, local_id));
      ++row;
    }
  }
}

std::optional<int> TeamUiBattle::ShowResults(const TeamList& red, const TeamList& blue,
                                             int local_id, std::optional<int> winner) {
  // Stays empty when the local player is in neither team or falls beyond the last row.
  std::optional<int> local_row;
  int row = 0;
  for (const TeamList& team : {ByScore(red), ByScore(blue)}) {
    for (const auto& member : team) {
      // Leaves only the inner loop; the blue pass then stops at its first member, and the winner
      // label below is still set.
      if (row >= Rows()) break;
      const std::string texts[4] = {member->MyName, std::to_string(member->Score),
                                    std::to_string(member->Kills), std::to_string(member->Deaths)};
      const char* cells[4] = {kName, kScore, kKills, kDeaths};
      for (int c = 0; c < 4; ++c) {
        if (Text* cell = Cell(row, cells[c])) cell->SetText(Shown(*member, texts[c], local_id));
      }
      // The row counts across both teams: with three red members, the top scorer of blue is at row
      // 3.
      if (member->NetID == local_id) local_row = row;
      ++row;
    }
  }
  if (Text* label = WinnerTxt.get()) {
    // Without a winner the label is cleared, so no earlier text remains.
    label->SetText(!winner.has_value() ? "" : *winner == 0 ? kRedWins : kBlueWins);
  }
  return local_row;
}

}  // namespace bs

#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "game/online/team_player_data.h"

namespace bs {

class Image;
class Text;

// The team battle's table of participants, on the battle screen's game-info panel: while the
// room gathers it lists who is in, once the teams are formed it shows them in their colours,
// red first, and at the end it is the results table, each team by score with the winner named
// over it. The local captain's cells are in dark blue.
class TeamUiBattle : public Component {
 public:
  // Rows in screen order; each has a background image and the texts "Name", "Score", "Kills"
  // and "Deaths".
  std::vector<Ref<GameObject>> PlayersUI;
  Color ColorDefault{1.0f, 1.0f, 1.0f, 0.35f};
  Color ColorRedTeam{0.9f, 0.35f, 0.3f, 0.6f};
  Color ColorBlueTeam{0.45f, 0.65f, 1.0f, 0.6f};
  // "RED WINS" or "BLUE WINS" at the end; empty before.
  Ref<Text> WinnerTxt;

  static constexpr const char* kRedWins = "RED WINS";
  static constexpr const char* kBlueWins = "BLUE WINS";

  // The participants in list order, one a row; rows beyond them empty and clear.
  void UpdateList(const TeamList& participants, int local_id);
  // The red members' rows, then the blue members', in their colours.
  void ShowTeamColor(const TeamList& red, const TeamList& blue, int local_id);
  // Each team by score, highest first (ties in team order), red rows first, with every cell;
  // the winner named when there is one. Returns the local captain's row, if it is shown.
  std::optional<int> ShowResults(const TeamList& red, const TeamList& blue, int local_id,
                                 std::optional<int> winner);
  // The row's cell of that name; nullptr when there is none.
  Text* Cell(int row, const char* name) const;

 private:
  Image* Background(int row) const;
  int Rows() const { return static_cast<int>(PlayersUI.size()); }
};

}  // namespace bs

#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Text;

// The rank that the level-complete panel shows for the level just played: one of five flags
// and its title, from "Warrior" for the first level to "Mythical Legend" for the last two.
class ShowFlag : public Component {
 public:
  struct Rank {
    int flag = -1;  // -1: no flag
    std::string_view title;
  };
  // The rank of a level index ("SelectedLevel").
  static Rank RankOf(int level);

  // --- set in the panel
  // In rank order.
  std::vector<Ref<GameObject>> flags;
  Ref<Text> Title;

  void OnEnable() override;
};

}  // namespace bs

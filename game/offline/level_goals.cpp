/*
 * Keeps the first goal to wake in a per-world context, where other code finds it through
 * instance(), and sets its enemy counter from the list.
 */
#include "game/offline/level_goals.h"

#include "engine/core/world.h"

namespace bs {
namespace {

struct FirstLevelGoals {
  Ref<LevelGoals> goals;
};

}  // namespace

LevelGoals* LevelGoals::instance(World& world) {
  return world.Context<FirstLevelGoals>().goals.get();
}

void LevelGoals::Awake() {
  FirstLevelGoals& first = world().Context<FirstLevelGoals>();
  if (!first.goals) first.goals = this;
}

// Empty references in the list count as well.
void LevelGoals::Start() {
  totalMonsters = static_cast<int>(MonstersCount.size());
}

}  // namespace bs

#pragma once

namespace bs {

// The battle controller as the map's two countdowns reach it: the running match's time is up,
// and the pause before the next match is over. A scene service of the free-for-all battle.
class MatchControl {
 public:
  class Absent;
  virtual ~MatchControl() = default;
  virtual void MapEnd() = 0;
  virtual void ChangeMap() = 0;
};

// No battle controller: the countdowns end and nothing follows.
class MatchControl::Absent final : public MatchControl {
 public:
  void MapEnd() override {}
  void ChangeMap() override {}
};

}  // namespace bs

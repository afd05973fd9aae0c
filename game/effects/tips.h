#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Text;

// One gameplay tip on a battle's loading screen, the next one each time, in a rotation that the
// preference "tipIndex" keeps across restarts.
class Tips : public Component {
 public:
  static const std::vector<std::string>& GameTips();

  std::vector<std::string> tipsList = GameTips();
  Ref<Text> TipsTxt;

  int tipIndex() const;
  void SetTipIndex(int index);

  void Start() override;
};

}  // namespace bs

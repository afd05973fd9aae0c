#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace bs {

// The free-for-all scene's list of captain names, from which the battle controller draws the
// displayed name of each AI ship it creates. The names are one text split at every comma and
// never trimmed: spaces at either end belong to a name.
class AiNames : public Component {
 public:
  // --- set in the scene
  std::string aiNames;

  // --- filled at start
  std::vector<std::string> AiNamesList;

  // One entry at a uniformly drawn index; two ships may get the same name. Empty while the
  // list is empty.
  std::string GetRandomAiName();

  void Start() override;
};

}  // namespace bs

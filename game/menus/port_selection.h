#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class GameObject;
class Text;

// The port-selection panel: each port (battle map) by index, bought for gold under the panel's
// flag ("map" + index). Previewing and choosing a port are the battle map's (ShowPorts,
// UseThisMap), which the panel's buttons call beside it.
class portselectionnew : public Component {
 public:
  std::vector<int> pricesofports;
  std::vector<std::string> Namesofports;
  std::vector<Ref<GameObject>> Locks;
  Ref<GameObject> UsethisPortButton;
  Ref<GameObject> BuyPortButton;
  Ref<Text> PriceofPort;
  Ref<Text> NameOfPort;
  int index = 0;

  void Start() override;
  void portSet(int i);
  bool buythismap();

 private:
  void RefreshLocks();
};

}  // namespace bs

#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class GameObject;
class Image;
class Text;

// The ship-selection panel: each ship by index with its details, bought for gold under the
// panel's own flag ("ship" + index) and chosen into "CurrentShipSelected". Buying neither sets
// the ship's ownership flag nor changes the current ship, and raises no purchase notification.
class shipselection : public Component {
 public:
  std::vector<int> pricesofships;
  std::vector<std::string> Namesofships;
  std::vector<Ref<GameObject>> Locks;
  Ref<GameObject> UsethisshipButton;
  Ref<GameObject> BuyshipButton;
  Ref<Text> Priceofship;
  Ref<Text> NameOfship;
  int index = 0;

  std::vector<std::string> Displacements;
  std::vector<std::string> Lengths;
  std::vector<std::string> amountoffires;
  std::vector<std::string> healths;
  std::vector<float> speeds;
  std::vector<float> rotations;
  std::vector<float> reload;
  Ref<Text> displacement;
  Ref<Text> length;
  Ref<Text> firerate;
  Ref<Text> health;
  Ref<Image> speedimg;
  Ref<Image> rotationimg;
  Ref<Image> reloadimg;

  void Start() override;
  void portSet(int i);
  void usethisship();
  bool buythismap();

 private:
  void ShowDetails(int i);
  void RefreshLocks();
};

}  // namespace bs

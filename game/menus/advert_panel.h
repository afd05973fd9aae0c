#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "engine/core/bundled_file.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"
#include "game/menus/advert.h"

namespace bs {

class Button;
class World;
class Image;
class Text;

// How the advertising client shows its adverts, on a canvas of its own above every scene's:
// - an interstitial fills the screen; its close button "CloseAdvert" appears after
//   kInterstitialCloseSeconds;
// - a rewarded video fills the screen with a countdown "RewardCountdown" of kRewardedSeconds
//   ("REWARD IN 15"); its close button is there from the start, and the reward is earned only
//   when the countdown has run out ("REWARD EARNED"), never by closing early;
// - banners are small panels at the four corners and a box, each showing one advert.
// The advert's own button "VisitAdvert" opens its target in the system browser. The full-screen
// panels show the advert's picture "AdvertPicture" from the pictures the game carries; one that
// is missing or does not decode is logged, and the panel shows its plain poster instead.
class AdvertPanel : public Component {
 public:
  static constexpr float kInterstitialCloseSeconds = 3.0f;
  static constexpr int kRewardedSeconds = 15;

  // What one showing tells its network.
  struct Showing {
    Advert advert;
    bool rewarded = false;
    std::function<void()> clicked;
    // Rewarded only: the countdown ran out.
    std::function<void()> earned;
    // When the panel closes: whether a rewarded video's reward was earned (false for an
    // interstitial).
    std::function<void(bool completed)> closed;
  };

  Ref<GameObject> Screen;
  Ref<Text> Title;
  Ref<Image> Picture;
  Ref<Text> Countdown;
  Ref<Button> Close;
  std::array<Ref<GameObject>, 5> Banners;
  // The pictures adverts name (the game's own by default).
  std::span<const BundledFile> Pictures;

  // A canvas of its own at the root of the World, with the panel's widgets, kept through scene
  // loads.
  static AdvertPanel* Build(World& world);

  bool showing() const { return showing_; }
  // Refused (false) while another advert is showing.
  bool Show(Showing showing);
  void ClickClose();
  void ClickVisit();
  void ShowBanner(BannerPosition position, const Advert& advert);
  void HideBanner(BannerPosition position);
  bool BannerShown(BannerPosition position) const;

 private:
  void ShowPicture(const std::string& name);
  Routine InterstitialRoutine();
  Routine RewardedRoutine();

  bool showing_ = false;
  bool earned_ = false;
  Showing current_;
};

}  // namespace bs

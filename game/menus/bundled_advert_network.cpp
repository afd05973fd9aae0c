/*
 * Serves adverts from a list held in memory, one after another, on the shared advert panel. Both
 * show methods check readiness, take the next advert and hand the panel a Showing; interstitials
 * and rewarded videos advance the same position in the list.
 */
#include "game/menus/bundled_advert_network.h"

#include <utility>

namespace bs {

std::vector<Advert> BundledAdverts() {
  return {
      {"NEW CAPTAINS SAIL FREE: THE ETRUSCAN IS YOURS FROM THE FIRST BATTLE", "advert-etruscan",
       "https://broadside.invalid/captains"},
      {"TEN CAPTAINS, ONE SEA: JOIN A FREE-FOR-ALL NOW", "advert-free-for-all",
       "https://broadside.invalid/free-for-all"},
      {"CLIMB THE YEARLY TOP TEN FOR A BATTLE BONUS", "advert-top-ten",
       "https://broadside.invalid/top-ten"},
  };
}

BundledAdvertNetwork::BundledAdvertNetwork(AdvertPanel& panel, std::vector<Advert> adverts,
                                           std::function<void()> reward_earned)
    : panel_(&panel), adverts_(std::move(adverts)), reward_earned_(std::move(reward_earned)) {}

// The panel is shared, so an advert from any other network on it also makes this one not ready.
bool BundledAdvertNetwork::IsReady() const {
  const AdvertPanel* panel = panel_.get();
  return !adverts_.empty() && panel != nullptr && !panel->showing();
}

bool BundledAdvertNetwork::IsReady(std::string_view placement) const {
  return placement == kRewardedVideo && IsReady();
}

// Wraps round at the end: three adverts give 0, 1, 2, 0. The list must not be empty, which callers
// ensure by checking IsReady first.
const Advert& BundledAdvertNetwork::Next() {
  const Advert& advert = adverts_[next_];
  next_ = (next_ + 1) % adverts_.size();
  return advert;
}

void BundledAdvertNetwork::ShowInterstitial() {
  if (!IsReady()) return;
  AdvertPanel::Showing showing;
  showing.advert = Next();
  panel_->Show(std::move(showing));
}

void BundledAdvertNetwork::ShowRewardedVideo(std::string_view placement) {
  if (!IsReady(placement)) return;
  AdvertPanel::Showing showing;
  showing.advert = Next();
  showing.rewarded = true;
  // Copied, not moved, because the same callback is needed for every later video.
  showing.earned = reward_earned_;
  panel_->Show(std::move(showing));
}

}  // namespace bs

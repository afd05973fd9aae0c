/*
 * Fetches adverts from the backend over HTTP, keeps one of each kind in a slot and hands it to the
 * panel to be shown. A request puts the slot into the loading state, and the answer fills it or
 * marks it failed. Showing an interstitial or a rewarded advert empties its slot, while a banner
 * stays in its slot and can be shown again. The slots live in a block that the answer handlers
 * hold only weakly, so an answer that comes after the network is destroyed changes nothing.
 */
#include "game/menus/house_advert_network.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/world.h"
#include "game/accounts/backend_settings.h"
#include "platform/http/http_system.h"

namespace bs {

using json = nlohmann::json;

struct HouseAdvertNetwork::Slot {
  State state = State::kNotLoaded;
  Advert advert;
};

// All three kinds share one last_id, so they take turns through the same list: if an interstitial
// arrives with id 7, a rewarded advert requested next asks for the one after 7.
struct HouseAdvertNetwork::Shared {
  Slot interstitial;
  Slot rewarded;
  Slot banner;
  // The id of the advert fetched last: the next request asks for the one after it.
  std::int64_t last_id = 0;
};

namespace {

std::optional<std::pair<std::int64_t, Advert>> ReadAdvert(const HttpResponse& response) {
  if (response.status != 200) return std::nullopt;
  // Parsing is told not to throw, so a malformed body comes back as a discarded value and is
  // treated as no advert.
  const json body = json::parse(response.body, nullptr, false);
  if (body.is_discarded() || !body.contains("advert")) return std::nullopt;
  const json& advert = body["advert"];
  // The object test has to come first, because value() throws on anything that is not an object.
  // With the type of each field checked here and in the loop, the get calls below find the types
  // they need.
  if (!advert.is_object() || !advert.value("id", json()).is_number_integer()) return std::nullopt;
  for (const char* field : {"title", "picture", "target"}) {
    if (!advert.value(field, json()).is_string()) return std::nullopt;
  }
  return std::pair{advert["id"].get<std::int64_t>(),
                   Advert{advert["title"].get<std::string>(), advert["picture"].get<std::string>(),
                          advert["target"].get<std::string>()}};
}

HttpRequest BackendRequest(const BackendSettings& settings, std::string method,
                           const std::string& path, std::string body) {
  HttpRequest request;
  request.method = std::move(method);
  request.url = settings.base_url + path;
  request.headers.emplace_back("X-Api-Key", settings.api_key);
  request.headers.emplace_back("X-Api-Secret", settings.api_secret);
  request.headers.emplace_back("Accept", "application/json");
  // The body is tested before it is moved into the request. A GET passes an empty one and so
  // carries no content type.
  if (!body.empty()) request.headers.emplace_back("Content-Type", "application/json");
  request.body = std::move(body);
  request.timeout_seconds = settings.timeout_seconds;
  return request;
}

}  // namespace

HouseAdvertNetwork::HouseAdvertNetwork(World& world, AdvertPanel& panel,
                                       std::function<void()> reward_earned)
    : world_(world),
      panel_(&panel),
      reward_earned_(std::move(reward_earned)),
      shared_(std::make_shared<Shared>()) {}

HouseAdvertNetwork::~HouseAdvertNetwork() = default;

void HouseAdvertNetwork::Load(Slot& slot, std::function<void(const Advert&)> then) {
  // A slot has at most one request under way; a call made meanwhile returns without keeping its
  // callback. A slot that is already loaded may be loaded again, and it does not count as loaded
  // until the new answer is in.
  if (slot.state == State::kLoading) return;
  HttpSystem* http = world_.FindSystem<HttpSystem>();
  if (http == nullptr) {
    slot.state = State::kFailed;
    world_.log().Info("advert network A: no web requests; nothing loaded");
    return;
  }
  slot.state = State::kLoading;
  const BackendSettings& settings = world_.Context<BackendSettings>();
  const std::weak_ptr<Shared> alive = shared_;
  // The pointer leads into the Shared block, so the handlers may follow it only after they have
  // found that block still alive. The log is captured apart from this because the network may be
  // gone when the answer comes.
  Slot* loading = &slot;
  Log* log = &world_.log();
  http->Send(
      BackendRequest(settings, "GET", "/v1/adverts/house?after=" + std::to_string(shared_->last_id),
                     ""),
      [alive, loading, log, then](const HttpResponse& response) {
        std::shared_ptr<Shared> shared = alive.lock();
        if (!shared) return;
        std::optional<std::pair<std::int64_t, Advert>> advert = ReadAdvert(response);
        if (!advert) {
          loading->state = State::kFailed;
          log->Info("advert network A: no advert (HTTP " + std::to_string(response.status) + ")");
          return;
        }
        // Only an advert that was read in full moves the id on; after a failure the next request
        // asks from the same place.
        shared->last_id = advert->first;
        loading->advert = std::move(advert->second);
        loading->state = State::kLoaded;
        if (then) then(loading->advert);
      },
      [alive, loading, log](const HttpError& error) {
        if (!alive.lock()) return;
        loading->state = State::kFailed;
        log->Info("advert network A: no advert (" + error.message + ")");
      });
}

void HouseAdvertNetwork::Report(std::string_view event, std::string_view kind,
                                const Advert& advert) {
  HttpSystem* http = world_.FindSystem<HttpSystem>();
  if (http == nullptr) return;
  const json body = {{"name", event},
                     {"parameters", {{"network", kName}, {"kind", kind}, {"title", advert.title}}}};
  // A lost report costs nothing but a figure.
  http->Send(
      BackendRequest(world_.Context<BackendSettings>(), "POST", "/v1/events", body.dump()),
      [](const HttpResponse&) {}, [](const HttpError&) {});
}

void HouseAdvertNetwork::RequestInterstitial() {
  Load(shared_->interstitial);
}

bool HouseAdvertNetwork::IsInterstitialLoaded() const {
  return shared_->interstitial.state == State::kLoaded;
}

void HouseAdvertNetwork::ShowInterstitial() {
  Slot& slot = shared_->interstitial;
  AdvertPanel* panel = panel_.get();
  if (slot.state != State::kLoaded || panel == nullptr) {
    world_.log().Info("advert network A: no interstitial loaded");
    return;
  }
  // The panel's handlers get their own copy, since the slot may be filled with another advert
  // while this one is still on show, and the click must be reported for the one shown.
  const Advert advert = slot.advert;
  AdvertPanel::Showing showing;
  showing.advert = advert;
  showing.clicked = [this, advert] { Report("AdvertClicked", "interstitial", advert); };
  // If the panel refuses, the slot stays loaded, nothing is reported and the same advert can be
  // offered again later.
  if (!panel->Show(std::move(showing))) return;
  slot.state = State::kNotLoaded;
  Report("AdvertShown", "interstitial", advert);
}

void HouseAdvertNetwork::LoadRewardedVideo() {
  Load(shared_->rewarded);
}

bool HouseAdvertNetwork::IsRewardedVideoLoaded() const {
  return shared_->rewarded.state == State::kLoaded;
}

void HouseAdvertNetwork::ShowRewardedVideo() {
  Slot& slot = shared_->rewarded;
  AdvertPanel* panel = panel_.get();
  if (slot.state != State::kLoaded || panel == nullptr) {
    world_.log().Info("advert network A: no rewarded video loaded");
    return;
  }
  const Advert advert = slot.advert;
  AdvertPanel::Showing showing;
  showing.advert = advert;
  showing.rewarded = true;
  showing.clicked = [this, advert] { Report("AdvertClicked", "rewarded", advert); };
  showing.earned = [this, advert] {
    Report("AdvertCompleted", "rewarded", advert);
    if (reward_earned_) reward_earned_();
  };
  // The next video is requested whether or not this one was watched to its end, so the handler
  // ignores its argument.
  showing.closed = [this](bool) { LoadRewardedVideo(); };
  if (!panel->Show(std::move(showing))) return;
  slot.state = State::kNotLoaded;
  Report("AdvertShown", "rewarded", advert);
}

void HouseAdvertNetwork::ShowBanner(BannerPosition position) {
  // The callback below holds this Ref instead of the network, and tests it again because the panel
  // may have gone while the banner was loading.
  const Ref<AdvertPanel> panel = panel_;
  Slot& slot = shared_->banner;
  if (slot.state == State::kLoaded) {
    if (AdvertPanel* shown = panel.get()) shown->ShowBanner(position, slot.advert);
    return;
  }
  Load(slot, [panel, position](const Advert& advert) {
    if (AdvertPanel* shown = panel.get()) shown->ShowBanner(position, advert);
  });
}

void HouseAdvertNetwork::HideBanner(BannerPosition position) {
  if (AdvertPanel* panel = panel_.get()) panel->HideBanner(position);
}

HouseAdvertNetwork::State HouseAdvertNetwork::interstitialState() const {
  return shared_->interstitial.state;
}

HouseAdvertNetwork::State HouseAdvertNetwork::rewardedState() const {
  return shared_->rewarded.state;
}

}  // namespace bs

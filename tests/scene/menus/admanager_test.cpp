/*
 * Puts the advert manager between two fake networks and checks which advert, if any, one request
 * ends in. A table lists each mix of advert kind, network priority, readiness and memory, plus
 * four rows without a network. For each row the test builds a new World, lets the manager start,
 * sets the fakes and the device as the row says, makes one request and compares the list of shown
 * adverts. A stored reward slot tells whether a rewarded request went out at all. A second test
 * checks that a World keeps its first manager and drops a later one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui_factory.h"
#include "game/data/pref_keys.h"
#include "tests/scene/menus/fake_advert_networks.h"

namespace bs::adtest {
namespace {

enum class Kind { kInterstitial, kRewarded };

// One row holds the state before a request and what must follow from it. Readiness, memory and
// network are applied after the manager has started, so they describe the moment of the request
// and not the start.
struct DecisionCase {
  Kind kind;
  // Sets both priority flags of the manager, though a row's request concerns only one kind of
  // advert.
  bool b_first;
  bool a_ready;
  bool b_ready;
  int memory_mb;
  bool online;
  const char* shown;  // "" for nothing
  // Counts interstitial requests to A beyond the one made at the start; loads of rewarded videos
  // are not part of it.
  bool a_asked_to_load;
};

constexpr int kBig = 3000;
// Sits exactly on the limit, so the comparison must be strict: 2000 > 2000 is false, and with A
// first and only B ready the small device shows nothing.
constexpr int kSmall = 2000;  // "more than 2000 MB" is what counts

// Which network each request reaches, by the priority, the readiness of both networks, the
// device's memory and the network.
constexpr DecisionCase kCases[] = {
    // Interstitial, network A first: A's own if loaded, else B's on a big device; A loads anew.
    {Kind::kInterstitial, false, true, true, kBig, true, "A interstitial", false},
    {Kind::kInterstitial, false, true, false, kSmall, true, "A interstitial", false},
    {Kind::kInterstitial, false, false, true, kBig, true, "B interstitial", true},
    {Kind::kInterstitial, false, false, true, kSmall, true, "", true},
    {Kind::kInterstitial, false, false, false, kBig, true, "", true},
    {Kind::kInterstitial, false, false, false, kSmall, true, "", true},
    {Kind::kInterstitial, false, true, true, kSmall, true, "A interstitial", false},
    {Kind::kInterstitial, false, true, false, kBig, true, "A interstitial", false},
    // Interstitial, network B first: B's on a big device when ready, else A's.
    {Kind::kInterstitial, true, true, true, kBig, true, "B interstitial", false},
    {Kind::kInterstitial, true, true, true, kSmall, true, "", false},
    {Kind::kInterstitial, true, false, true, kBig, true, "B interstitial", false},
    {Kind::kInterstitial, true, false, true, kSmall, true, "", false},
    {Kind::kInterstitial, true, true, false, kBig, true, "A interstitial", false},
    {Kind::kInterstitial, true, true, false, kSmall, true, "A interstitial", false},
    {Kind::kInterstitial, true, false, false, kBig, true, "", false},
    {Kind::kInterstitial, true, false, false, kSmall, true, "", false},
    // Rewarded video, network A first: A's if loaded, else B's on a big device.
    {Kind::kRewarded, false, true, true, kBig, true, "A rewarded", false},
    {Kind::kRewarded, false, true, true, kSmall, true, "A rewarded", false},
    {Kind::kRewarded, false, true, false, kBig, true, "A rewarded", false},
    {Kind::kRewarded, false, true, false, kSmall, true, "A rewarded", false},
    {Kind::kRewarded, false, false, true, kBig, true, "B rewarded", false},
    {Kind::kRewarded, false, false, true, kSmall, true, "", false},
    {Kind::kRewarded, false, false, false, kBig, true, "", false},
    {Kind::kRewarded, false, false, false, kSmall, true, "", false},
    // Rewarded video, network B first: B's when ready on a big device, else A's.
    {Kind::kRewarded, true, true, true, kBig, true, "B rewarded", false},
    {Kind::kRewarded, true, true, true, kSmall, true, "A rewarded", false},
    {Kind::kRewarded, true, false, true, kBig, true, "B rewarded", false},
    {Kind::kRewarded, true, false, true, kSmall, true, "", false},
    {Kind::kRewarded, true, true, false, kBig, true, "A rewarded", false},
    {Kind::kRewarded, true, true, false, kSmall, true, "A rewarded", false},
    {Kind::kRewarded, true, false, false, kBig, true, "", false},
    {Kind::kRewarded, true, false, false, kSmall, true, "", false},
    // No network: nothing is asked of either network, whatever is ready.
    {Kind::kInterstitial, false, true, true, kBig, false, "", false},
    {Kind::kInterstitial, true, true, true, kBig, false, "", false},
    {Kind::kRewarded, false, true, true, kBig, false, "", false},
    {Kind::kRewarded, true, true, true, kBig, false, "", false},
};

// Names the failing row in the test output. The first row reads "interstitial, A first, A ready, B
// ready, 3000 MB"; the network is mentioned only when it is absent.
std::string Describe(const DecisionCase& c) {
  return std::string(c.kind == Kind::kInterstitial ? "interstitial" : "rewarded") +
         (c.b_first ? ", B first" : ", A first") + (c.a_ready ? ", A ready" : ", A not ready") +
         (c.b_ready ? ", B ready" : ", B not ready") + ", " + std::to_string(c.memory_mb) + " MB" +
         (c.online ? "" : ", no network");
}

TEST(AdvertManager, EachRequestGoesToTheNetworkThatPriorityReadinessMemoryAndNetworkChoose) {
  for (const DecisionCase& c : kCases) {
    SCOPED_TRACE(Describe(c));
    // A new World for each row keeps request counts, shown adverts and the stored slot from
    // leaking into the next one.
    World world;
    auto& prefs =
        world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>("d"), world.log());
    // Starts from a slot other than the 2 requested below, so that a stored request can be told
    // from an untouched value.
    prefs.SetInt(pref_keys::kRewardKey.name, 4);
    FakeAdverts fake(world);
    // The fakes are already in place when this frame runs, so the manager's start-up requests land
    // on them and can be counted.
    world.StepFrames(1, World::kDefaultFrameTime);
    ASSERT_EQ(fake.a->interstitial_requests, 1) << "the manager's start asks A for one";
    ASSERT_EQ(fake.a->rewarded_loads, 1);
    // Set only after the start frame, so each row begins from the same two start-up requests
    // whatever its memory and network.
    fake.device.memory_megabytes = c.memory_mb;
    fake.device.reachable = c.online;
    fake.a->loaded = c.a_ready;
    fake.b->ready = c.b_ready;
    // The two flags name opposite networks, hence the negation: with b_first false,
    // InterstitialPriorityA is true and RewardedPriorityB is false, and both put A first.
    fake.manager.InterstitialPriorityA = !c.b_first;
    fake.manager.RewardedPriorityB = c.b_first;
    if (c.kind == Kind::kInterstitial) {
      fake.manager.ShowGenericVideoAd();
    } else {
      fake.manager.ShowRewardedVideAdGeneric(2);
    }
    // An empty string has to become an empty list; a list holding one empty string would not equal
    // the list of a fake that showed nothing.
    const std::vector<std::string> expected =
        *c.shown == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.shown};
    EXPECT_EQ(fake.shown.adverts, expected);
    // Takes off the request from the start: with A first and not loaded the count is 2, which
    // leaves the 1 expected.
    EXPECT_EQ(fake.a->interstitial_requests - 1, c.a_asked_to_load ? 1 : 0);
    if (c.kind == Kind::kRewarded) {
      // Online the slot goes from 4 to 2 even in rows where no advert is shown; offline it stays
      // at 4.
      EXPECT_EQ(prefs.GetInt(pref_keys::kRewardKey.name, 0), c.online ? 2 : 4)
          << "the slot is kept only when the request went out";
    }
  }
}

TEST(AdvertManager, TheFirstManagerSurvivesSceneLoadsAndALaterOneIsDropped) {
  World world;
  world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>("d"), world.log());
  admanager& first = admanager::Of(world);
  GameObject* second = world.CreateObject("admanager");
  // The second manager is added while the first already exists; the frame after it gives the World
  // time to remove the newcomer.
  second->AddComponent<admanager>();
  world.StepFrames(1, World::kDefaultFrameTime);
  EXPECT_EQ(admanager::instance(world), &first);
  // Both objects share one name, so a search by name could return either while both exist.
  EXPECT_EQ(world.Find("admanager"), &first.gameObject()) << "the later one's object is gone";
  EXPECT_EQ(&admanager::Of(world), &first);
}

}  // namespace
}  // namespace bs::adtest

/*
 * Exercises scene loading, prefabs and the log through a whole World. Builders registered under a
 * name create objects carrying a component that writes its wake and destroy calls to a journal,
 * and the tests compare that journal with the exact order expected. Loads are tried both from
 * outside a frame, where they take effect at once, and from an Update, where they wait. The
 * journal is held by pointer, so it must be declared before the world that writes to it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bs {
namespace {

// Awake records the x position as well as the name, which lets the prefab test tell whether an
// object was placed before or after it woke.
class Marker : public Component {
 public:
  explicit Marker(std::vector<std::string>* journal) : journal_(journal) {}
  void Awake() override {
    journal_->push_back("Awake " + name() + " at " + std::to_string(transform().position().x));
  }
  void OnDestroy() override { journal_->push_back("OnDestroy " + name()); }
  // Asks for a load while the world is in the middle of updating its objects, this one included.
  void Update() override {
    if (load_on_update) world().scenes().LoadScene(load_on_update_name);
  }
  bool load_on_update = false;
  std::string load_on_update_name;

 private:
  std::vector<std::string>* journal_;
};

struct GameState {
  int battles = 0;
};

// The builders capture this, so a Scenes must stay where it was built; copying or moving one would
// leave them writing to the old journal.
struct Scenes {
  std::vector<std::string> journal;  // outlives the World, whose teardown still writes to it
  World world;
  Scenes() {
    world.scenes().Register("MainMenu", 0, [this](World& w) {
      w.CreateObject("Menu")->AddComponent<Marker>(&journal);
    });
    // Index 2 leaves a gap after 0 on purpose for the lookups: an index is the number given here,
    // not the position in the list of scenes.
    world.scenes().Register("BattleMap", 2, [this](World& w) {
      ++w.Context<GameState>().battles;
      w.CreateObject("Sea")->AddComponent<Marker>(&journal);
    });
  }
};

TEST(Scenes, LoadByNameOrIndexReplacesTheObjects) {
  Scenes s;
  EXPECT_TRUE(s.world.scenes().LoadScene("MainMenu"));
  EXPECT_EQ(s.world.scenes().activeSceneName(), "MainMenu");
  EXPECT_EQ(s.world.scenes().activeSceneIndex(), 0);
  EXPECT_NE(s.world.Find("Menu"), nullptr);
  EXPECT_TRUE(s.world.scenes().LoadScene(2));
  EXPECT_EQ(s.world.Find("Menu"), nullptr);
  EXPECT_NE(s.world.Find("Sea"), nullptr);
  EXPECT_EQ(s.world.scenes().activeSceneName(), "BattleMap");
  // The old scene's objects are destroyed before the new builder runs, so OnDestroy Menu comes
  // ahead of Awake Sea. No OnDestroy Sea appears yet, as the world is still alive.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"Awake Menu at 0.000000", "OnDestroy Menu",
                                                 "Awake Sea at 0.000000"}));
}

TEST(Scenes, ALoadDuringAFrameHappensAtItsEnd) {
  Scenes s;
  s.world.scenes().LoadScene("MainMenu");
  auto* marker = s.world.Find("Menu")->GetComponent<Marker>();
  marker->load_on_update = true;
  marker->load_on_update_name = "BattleMap";
  // The marker asks for BattleMap during this step and is destroyed by the load at its end, so the
  // pointer must not be used afterwards.
  s.world.Step(0.01f);
  EXPECT_EQ(s.world.scenes().activeSceneName(), "BattleMap");
  EXPECT_EQ(s.world.Find("Menu"), nullptr);
  EXPECT_FALSE(s.world.scenes().loadPending());
}

TEST(Scenes, UnknownScenesAreRefusedWithALogLine) {
  Scenes s;
  EXPECT_FALSE(s.world.scenes().LoadScene("Atlantis"));
  EXPECT_FALSE(s.world.scenes().LoadScene(7));
  EXPECT_TRUE(s.world.log().Contains("scene Atlantis is not registered"));
  EXPECT_TRUE(s.world.log().Contains("no scene has build index 7"));
  // Names come back in the order of registration, and the refused loads have added nothing to
  // them.
  EXPECT_EQ(s.world.scenes().sceneNames(), (std::vector<std::string>{"MainMenu", "BattleMap"}));
}

TEST(Scenes, KeptObjectsAndContextsOutliveLoads) {
  Scenes s;
  s.world.scenes().LoadScene("BattleMap");
  GameObject* music = s.world.CreateObject("Music");
  GameObject* note = s.world.CreateObject("Note", music);
  // The call names the child, but the load would take the child along with its parent, so the
  // whole tree up to Music has to be kept.
  s.world.DontDestroyOnLoad(note);  // keeps its whole root
  s.world.scenes().LoadScene("BattleMap");
  EXPECT_EQ(s.world.Find("Music"), music);
  EXPECT_EQ(s.world.Find("Music/Note"), note);
  // A count of four would mean that the Sea of the first load had survived the second.
  EXPECT_EQ(s.world.FindObjectsWithTag("Untagged").size(), 3u);  // Music, Note, the new Sea
  // The builder ran once for each load and counted in the same GameState: a context made anew by
  // the second load would read 1.
  EXPECT_EQ(s.world.Context<GameState>().battles, 2);
}

TEST(Prefabs, InstantiatePlacesTheObjectBeforeItWakes) {
  std::vector<std::string> journal;
  World world;
  world.prefabs().Register("Etruscan", [&journal](World& w) {
    GameObject* ship = w.CreateObject("Etruscan");
    ship->AddComponent<Marker>(&journal);
    w.CreateObject("Deck Gun", ship);
    return ship;
  });
  GameObject* ship = world.prefabs().Instantiate("Etruscan", {7, 0, 0}, Quat::Euler(0, 90, 0));
  ASSERT_NE(ship, nullptr);
  // The builder adds the Marker before Instantiate can know the returned ship, yet Awake already
  // sees x = 7. Waking is therefore held back until the position and rotation are set.
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake Etruscan at 7.000000"}));
  EXPECT_NEAR(ship->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NE(ship->transform().Find("Deck Gun"), nullptr);
  EXPECT_TRUE(world.prefabs().Has("Etruscan"));
  // An unknown prefab gives null and a log line, so callers have to check the result.
  EXPECT_EQ(world.prefabs().Instantiate("Nothing"), nullptr);
  EXPECT_TRUE(world.log().Contains("prefab Nothing is not registered"));
}

TEST(Log, KeepsLinesForTestsAndEchoesThemWithTheirLevel) {
  World world;
  std::ostringstream out;
  world.log().SetEcho(&out);
  world.log().Info("player Health 80");
  world.log().Warn("slow frame");
  world.log().Error("bad message");
  EXPECT_EQ(out.str(), "player Health 80\nwarning: slow frame\nerror: bad message\n");
  ASSERT_EQ(world.log().lines().size(), 3u);
  EXPECT_EQ(world.log().lines()[0].level, LogLevel::kInfo);
  EXPECT_EQ(world.log().Count(LogLevel::kError), 1u);
  // Shrinking the capacity drops the oldest lines at once: of three, the player Health line goes
  // and the last two stay.
  world.log().SetCapacity(2);
  EXPECT_EQ(world.log().lines().front().text, "slow frame");
}

}  // namespace
}  // namespace bs

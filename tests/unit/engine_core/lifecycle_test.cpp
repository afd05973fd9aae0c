#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bs {
namespace {

// Records every hook it receives, with the object's name, into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(name() + "." + hook); }
  std::vector<std::string>* journal_;
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, AwakeAndEnableOnCreationStartBeforeTheFirstUpdate) {
  World world;
  Journal journal;
  GameObject* ship = world.CreateObject("Ship");
  ship->AddComponent<Recorder>(&journal);
  EXPECT_EQ(journal, (Journal{"Ship.Awake", "Ship.OnEnable"}));
  journal.clear();
  world.Step(0.02f);
  EXPECT_EQ(journal, (Journal{"Ship.Start", "Ship.FixedUpdate", "Ship.Update", "Ship.LateUpdate"}));
}

}  // namespace
}  // namespace bs

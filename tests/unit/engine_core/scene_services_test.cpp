/*
 * Checks how a world hands out services: an object is registered under an interface type, and
 * pieces of a scene look it up by that type through Find, which may give null, or Get, which gives
 * a reference. Two small interfaces and three implementations stand in for real services, with
 * berth counts chosen so that a result tells which one answered. The tests follow a service from
 * being provided through replacement, destruction of its component and a scene change, to a lookup
 * that finds nothing.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "engine/core/world.h"

namespace bs {
namespace {

// What a piece of a scene asks of the harbour it lies in.
class Harbour {
 public:
  class Absent;
  virtual ~Harbour() = default;
  virtual int Berths() const = 0;
};

// Get<Harbour>() answers with this nested type when no harbour is provided, so zero berths is what
// marks the fallback in the last test.
class Harbour::Absent final : public Harbour {
 public:
  int Berths() const override { return 0; }
};

class Lighthouse {
 public:
  virtual ~Lighthouse() = default;
  virtual bool Lit() const = 0;
};

class StoneHarbour final : public Harbour {
 public:
  explicit StoneHarbour(int berths) : berths_(berths) {}
  int Berths() const override { return berths_; }

 private:
  int berths_;
};

// A component that is two services at once.
class HarbourMaster : public Component, public Harbour, public Lighthouse {
 public:
  int Berths() const override { return 12; }
  bool Lit() const override { return true; }
};

TEST(SceneServices, APieceFindsAServiceByTheTypeItWasProvidedAs) {
  World world;
  auto* master = world.CreateObject("Harbour master")->AddComponent<HarbourMaster>();
  world.services().Provide<Harbour>(*master);
  EXPECT_EQ(world.Find<Harbour>(), master);
  EXPECT_EQ(world.Get<Harbour>().Berths(), 12);
  // Lookup goes by the type named in Provide, not by what the object could be cast to. The master
  // is a Lighthouse too, yet stays unfound as one until it is provided again under that type.
  EXPECT_EQ(world.Find<Lighthouse>(), nullptr) << "provided as a harbour only";
  world.services().Provide<Lighthouse>(*master);
  EXPECT_TRUE(world.Find<Lighthouse>()->Lit());
}

TEST(SceneServices, AServiceMadeHereIsOwnedAndALaterOneOfTheSameTypeReplacesIt) {
  World world;
  StoneHarbour& made = world.services().Emplace<Harbour, StoneHarbour>(4);
  EXPECT_EQ(world.Find<Harbour>(), &made);
  // From here on made is not used, since the service it refers to has been replaced.
  world.services().Emplace<Harbour, StoneHarbour>(9);
  EXPECT_EQ(world.Get<Harbour>().Berths(), 9);
}

TEST(SceneServices, AComponentServiceIsGoneOnceTheComponentIsDestroyed) {
  World world;
  GameObject* office = world.CreateObject("Harbour office");
  world.services().Provide<Harbour>(*office->AddComponent<HarbourMaster>());
  world.Destroy(office);
  // Destroy is followed by a whole frame before the lookup, so the removal has been carried out by
  // then.
  world.Step(World::kDefaultFrameTime);
  EXPECT_EQ(world.Find<Harbour>(), nullptr);
}

TEST(SceneServices, LoadingASceneStartsWithOnlyWhatItsBuilderProvides) {
  World world;
  world.scenes().Register("Port", 1, [](World& w) {
    w.services().Provide<Harbour>(*w.CreateObject("Master")->AddComponent<HarbourMaster>());
  });
  world.scenes().Register("Open sea", 2, [](World&) {});
  world.services().Emplace<Harbour, StoneHarbour>(3);
  world.scenes().LoadScene("Port");
  // Twelve berths, not three: the service emplaced before the load went with the old scene, and
  // Port's builder provided its own.
  EXPECT_EQ(world.Get<Harbour>().Berths(), 12);
  world.scenes().LoadScene("Open sea");
  EXPECT_EQ(world.Find<Harbour>(), nullptr);
}

TEST(SceneServices, ServicesNameTheirTypeAsWritten) {
  EXPECT_EQ(SceneServices::NameOf<Harbour>(), "bs::(anonymous namespace)::Harbour");
}

TEST(SceneServicesDeathTest, GetOfAMissingServiceNamesItAndStopsADebugBuild) {
  World world;
  world.log().SetEcho(&std::cerr);
  // In a debug build the block runs in a child process that must die with this text on stderr,
  // hence the echo to std::cerr. With NDEBUG it simply runs here, and the expectations inside it
  // count. The pattern is a regular expression, so the parentheses of the type name are escaped.
  EXPECT_DEBUG_DEATH(
      {
        // A release build goes on with the stand-in and says what is missing, once.
        EXPECT_EQ(world.Get<Harbour>().Berths(), 0);
        EXPECT_EQ(world.Get<Harbour>().Berths(), 0);
        EXPECT_EQ(world.log().Count(LogLevel::kError), 1u);
      },
      "missing scene service bs::\\(anonymous namespace\\)::Harbour");
  // Holds in both builds: a fallback handed out by Get is not registered as a service, so Find
  // still gives null.
  EXPECT_EQ(world.Find<Harbour>(), nullptr);
}

}  // namespace
}  // namespace bs

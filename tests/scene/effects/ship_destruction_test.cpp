/*
 * Follows a ship from sinking to the removal of its last remains, and checks the scripts of the
 * single pieces and the explosion prefabs on their own. The main test samples the pieces after
 * each step, because they are destroyed at different moments: the explosion with its burning
 * pieces first, then the debris, then the wreck that holds both. Later tests drop one loose piece
 * onto the sea or a rock, look up the explosion of the catalogue ships, and read the blast's
 * volume under different sound settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/effects/ship_explosion_object.h"
#include "content/ships/ship_designs.h"
#include "engine/audio/audio_source.h"
#include "engine/graphics/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preferences.h"
#include "game/effects/explosion_ship.h"
#include "game/effects/explosion_ship_parts.h"
#include "game/effects/flying_parts.h"
#include "tests/scene/effects/effects_scene.h"

namespace bs {
namespace {

using effectstest::EffectsScene;
using effectstest::kFrame;

// The reference turns null when the object is destroyed, while the lowest height stays readable,
// so the depth can still be checked after the piece is gone. The height starts far above the
// scene, so the first sample replaces it.
struct Piece {
  Ref<GameObject> object;
  float lowest = 1e9f;
};

// Looks at direct children only and takes those with either piece script, so other children of the
// holder are left out of the counts.
std::vector<Piece> PiecesOf(GameObject& holder) {
  std::vector<Piece> pieces;
  for (Transform* child : holder.transform().children()) {
    GameObject& object = child->gameObject();
    if (object.GetComponent<ExplosionShipParts>() != nullptr ||
        object.GetComponent<FlyingParts>() != nullptr) {
      pieces.push_back({Ref<GameObject>(&object)});
    }
  }
  return pieces;
}

// Has to run after each step: once a piece is destroyed its position can no longer be read, and
// its last recorded minimum is kept.
void Track(std::vector<Piece>& pieces) {
  for (Piece& p : pieces) {
    if (GameObject* object = p.object.get()) {
      p.lowest = std::min(p.lowest, object->transform().position().y);
    }
  }
}

int Alive(const std::vector<Piece>& pieces) {
  return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                        [](const Piece& p) { return p.object.get() != nullptr; }));
}

TEST(ShipDestruction, ASunkShipExplodesWhereItWasAndItsWreckageAndDebrisSinkAndAreGone) {
  EffectsScene scene;
  ShipController& ship = scene.SpawnAi("nina", {5, 0, 10});
  ship.DestroyShip();
  // Taken before the next step, so the wreck's end can be timed from the sinking itself.
  const float sunk_at = scene.world.time().timeSinceLevelLoad();
  scene.world.Step(kFrame);

  GameObject* wreck = scene.world.Find(ShipExplosionResource("AI_nina"));
  ASSERT_NE(wreck, nullptr);
  EXPECT_FALSE(ship.gameObject().activeSelf());
  EXPECT_EQ(wreck->transform().position(), (Vec3{5, 0, 10})) << "where the ship went down";
  EXPECT_GT(scene.pool->ShipExplosion->particleCount(), 0) << "the ship explosion bursts";
  Transform* explosion_part = wreck->transform().Find(ship_explosion::kExplosion);
  GameObject* explosion = explosion_part != nullptr ? &explosion_part->gameObject() : nullptr;
  ASSERT_NE(explosion, nullptr);
  // Kept as a reference instead of the raw pointer, because it is asked again after the explosion
  // has been destroyed.
  const Ref<GameObject> explosion_ref(explosion);
  std::vector<Piece> burning = PiecesOf(*explosion);
  std::vector<Piece> debris =
      PiecesOf(wreck->transform().Find(ship_explosion::kDebris)->gameObject());
  ASSERT_EQ(burning.size(), static_cast<std::size_t>(ship_explosion::kBurningPieces));
  ASSERT_EQ(debris.size(), static_cast<std::size_t>(ship_explosion::kDebrisPieces));

  // Particles fade, so a count read after the loop could miss them. The flags remember that smoke
  // or a splash was seen in some frame.
  bool trailed = false;
  bool splashed = false;
  // Just before the explosion's time: every burning piece has met the sea and gone under.
  const int explosion_frames = static_cast<int>(ExplosionShip::kLifeSeconds / kFrame);
  // With the one step already taken this makes explosion_frames - 1 steps, so the explosion is
  // still there when its pieces are examined.
  for (int f = 0; f < explosion_frames - 2; ++f) {
    scene.world.Step(kFrame);
    Track(burning);
    Track(debris);
    trailed = trailed || scene.pool->ShipExplosionSmokeTrail->particleCount() > 0;
    splashed = splashed || scene.pool->WaterSplashParticles->particleCount() > 0;
  }
  EXPECT_TRUE(trailed) << "burning pieces trail smoke as they fly";
  EXPECT_TRUE(splashed) << "the pieces splash into the sea";
  // Stops the test if a piece is already gone, since the loop below reads through the references.
  ASSERT_EQ(Alive(burning), ship_explosion::kBurningPieces);
  for (const Piece& p : burning) {
    auto* part = p.object->GetComponent<ExplosionShipParts>();
    EXPECT_TRUE(part->isSink) << p.object->name();
    EXPECT_LT(p.lowest, -1.0f) << p.object->name() << " sinks under the surface";
    EXPECT_EQ(p.object->GetComponent<Rigidbody>(), nullptr) << "no body once it sinks";
    EXPECT_EQ(p.object->GetComponent<Collider>(), nullptr) << "no collider once it sinks";
  }
  for (const Piece& p : debris) {
    EXPECT_TRUE(p.object->GetComponent<FlyingParts>()->sinking()) << p.object->name();
  }

  // Four more frames bring the total to explosion_frames + 3, past the explosion's lifetime even
  // with some rounding.
  scene.world.StepFrames(4);
  EXPECT_EQ(explosion_ref.get(), nullptr) << "the explosion and its burning wreckage are gone";
  EXPECT_EQ(Alive(burning), 0);
  EXPECT_NE(scene.world.Find(ShipExplosionResource("AI_nina")), nullptr) << "debris drifts on";

  // Debris goes under slowly and is gone three metres down, before the wreck's own time is up.
  const float debris_seconds = ship_explosion::kWreckSeconds - ExplosionShip::kLifeSeconds - 1.0f;
  // Ends as soon as the last debris is gone. The limit leaves a second before the wreck's own end,
  // so debris removed merely because its parent went would fail the next check.
  for (int f = 0; f < static_cast<int>(debris_seconds / kFrame) && Alive(debris) > 0; ++f) {
    scene.world.Step(kFrame);
    Track(debris);
  }
  EXPECT_EQ(Alive(debris), 0);
  // The small tolerance covers a last sampled height that lies slightly above the limit.
  for (const Piece& p : debris) EXPECT_LE(p.lowest, FlyingParts::kGoneDepth + 0.01f);
  EXPECT_NE(scene.world.Find(ShipExplosionResource("AI_nina")), nullptr);
  // Steps through what is left of the wreck's time, however early the loop above ended: the end
  // time minus the time now, plus two frames to be past it.
  scene.world.StepSeconds(sunk_at + ship_explosion::kWreckSeconds -
                          scene.world.time().timeSinceLevelLoad() + 2 * kFrame);
  EXPECT_EQ(scene.world.Find(ShipExplosionResource("AI_nina")), nullptr) << "the wreck is gone";
}

// A loose piece with a body, a box collider and the given script, on the wreck's layer.
template <class Script>
GameObject* LoosePiece(EffectsScene& scene, Vec3 at) {
  World::BuildScope build(scene.world);
  GameObject* piece = scene.world.CreateObject("Piece");
  piece->transform().SetPosition(at);
  piece->AddComponent<BoxCollider>(Vec3::zero(), Vec3::one());
  piece->AddComponent<Rigidbody>();
  // The script goes on last, when the collider and the body are already on the piece.
  piece->AddComponent<Script>();
  return piece;
}

TEST(ShipDestruction, WreckageThatMeetsTheSeaInItsFirstHalfSecondFliesOnAndSinksAtItsNextLanding) {
  EffectsScene scene;
  // The box is one metre high, so at 0.6 m its underside starts 0.1 m above zero and meets the sea
  // well within the first half second.
  GameObject* piece = LoosePiece<ExplosionShipParts>(scene, {0, 0.6f, 0});
  auto* part = piece->GetComponent<ExplosionShipParts>();
  part->FirePoint = piece;
  // The readings at 0.3 s and 1.0 s lie on either side of the half second after which a landing
  // counts.
  scene.world.StepSeconds(0.3f);
  ASSERT_FALSE(part->isStart);
  scene.world.StepSeconds(0.7f);
  EXPECT_TRUE(part->isStart);
  EXPECT_FALSE(part->isSink) << "the first touch came too early";
  EXPECT_GT(scene.pool->ShipExplosionSmokeTrail->particleCount(), 0) << "still smoking";
  EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);

  piece->transform().SetPosition({0, 5, 0});
  // Clearing the velocity makes the second fall start from rest, so the speed gained earlier plays
  // no part. The following 1.5 s leave time to land and to sink below zero.
  piece->GetComponent<Rigidbody>()->SetVelocity(Vec3::zero());
  scene.world.StepSeconds(1.5f);
  EXPECT_TRUE(part->isSink);
  EXPECT_LT(piece->transform().position().y, 0.0f);
}

TEST(ShipDestruction, DebrisThatLandsOnARockStaysThere) {
  EffectsScene scene;
  GameObject* rock = scene.world.CreateObject("Rock");
  rock->SetTag("Mountain");
  rock->transform().SetPosition({0, 2, 0});
  // Centred at 2 m and 4 m high, the rock has its top at 4 m. The plank's half height of 0.5 m
  // puts its resting centre at 4.5 m.
  rock->AddComponent<BoxCollider>(Vec3::zero(), Vec3{6, 4, 6});
  GameObject* plank = LoosePiece<FlyingParts>(scene, {0, 8, 0});
  scene.world.StepSeconds(3.0f);
  EXPECT_FALSE(plank->GetComponent<FlyingParts>()->sinking());
  EXPECT_NE(plank->GetComponent<Rigidbody>(), nullptr);
  EXPECT_NEAR(plank->transform().position().y, 4.5f, 0.1f) << "lying on the rock";
}

TEST(ShipDestruction, EveryCatalogueShipAndItsAiTwinLeavesItsOwnExplosion) {
  EffectsScene scene;
  for (const ShipDesign& design : ShipDesigns()) {
    // Two resources are tried per design, the plain name and the prefixed one, and each has to
    // name an explosion made from its own full name.
    for (const std::string& resource :
         {std::string(design.name), std::string(kAiPrefix) + std::string(design.name)}) {
      GameObject* object = scene.world.prefabs().Instantiate(resource);
      ASSERT_NE(object, nullptr) << resource;
      EXPECT_EQ(object->GetComponent<ShipController>()->ShipExplosion,
                ShipExplosionResource(resource));
      EXPECT_TRUE(scene.world.prefabs().Has(ShipExplosionResource(resource))) << resource;
      scene.world.Destroy(object);
    }
  }
}

TEST(ShipDestruction, TheExplosionIsHeardOnlyWithSoundsSwitchedOn) {
  struct Case {
    const char* what;
    int sounds;  // -1: never set
    float volume;
  };
  for (const Case c :
       {Case{"sounds on", 1, 0.7f}, Case{"sounds off", 0, 0.0f}, Case{"never set", -1, 0.0f}}) {
    // A new scene for each case keeps the switch stored by one from reaching the next, which
    // matters for the case that never sets it.
    EffectsScene scene;
    if (c.sounds >= 0) Preferences::Of(scene.world).SetInt("Sounds", c.sounds);
    // No step follows, so the volume must be settled by the time the prefab has been instantiated.
    // An absent setting counts as off.
    GameObject* wreck = scene.world.prefabs().Instantiate(ShipExplosionResource("nina"));
    auto* blast = wreck->transform()
                      .Find(ship_explosion::kExplosion)
                      ->gameObject()
                      .GetComponent<ExplosionShip>();
    ASSERT_NE(blast->audioSource.get(), nullptr) << c.what;
    EXPECT_FLOAT_EQ(blast->audioSource->volume(), c.volume) << c.what;
  }
}

}  // namespace
}  // namespace bs

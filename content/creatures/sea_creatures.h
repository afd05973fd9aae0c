#pragma once

#include <string_view>

namespace bs {

class GameObject;
class World;

namespace content {

// The sea creatures of the campaign levels, built from our own low-poly parts and animated by
// their Animator's states: "Swim" (looping), "Attack" (looping while its "Attack" bool is set,
// back to "Swim" when it clears) and "Die" (from any state, once "IsDead" is set as a bool by
// its hit volume or fired as a trigger by its health; the body rolls over and sinks).
//
// Each creature's root carries Animator, NavMeshAgent, ZombieAI and MonsterHealth; its child
// "Body" is the hit volume (tag "Monster", Monster_Health) that the player's balls strike, and
// its child "TargetPoint" is not given: creatures are not ships.
enum class CreatureKind {
  // A long serpent whose body rolls in waves behind its head and rears up to strike.
  kSerpent,
  // A dome with a ring of tentacles that beat it along and lash out to attack.
  kKraken,
};

std::string_view CreatureName(CreatureKind kind);

// One creature at the origin of its parent (or the world), facing +Z.
GameObject* BuildSeaCreature(World& world, CreatureKind kind, GameObject* parent = nullptr);

}  // namespace content
}  // namespace bs

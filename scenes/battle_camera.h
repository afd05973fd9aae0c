#pragma once

namespace bs {

class GameObject;
class World;

// The battle's main camera with the deck gun's crosshair 20 m ahead of it, as every battle scene
// (the Sandbox, the online battles, the campaign levels) has it.
GameObject* BuildBattleCamera(World& world);

}  // namespace bs

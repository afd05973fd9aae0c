#pragma once

namespace bs {

class World;

// The tutorial ("Tutorial", loaded by name): the online battle's parts without the chat, its
// screen with the "Skip" button, on the bay's port, and:
//   "PlayerSpawnPoint" the battle controller's tutorial spawn point, moved by each checkpoint
//   "Ai1SpawnPoint", "Ai2SpawnPoint", "Ai3SpawnPoint" where the enemies appear
//   "1", "2"           the checkpoint volumes (TutorialCheckPoint)
//   "_Scripts"         BattleController in offline mode and Tutorial
//   on the canvas      "StepPanel" with the instruction "StepText", and the pointing finger
//                      "FingerTouch"
// The gun buttons and the shoot button, the deck gun's sight and its range circle are hidden
// until the lessons bring them in.
void BuildTutorialScene(World& world);

}  // namespace bs

#pragma once

namespace bs {

class AudioSource;
class BattleMap;
class Chat;
class GameObject;
class Text;
class Tips;
class UI_Battle;
class World;

// What the two online battle scenes, the free-for-all and the team battle, are both built of:
//   "Sea"          tag and layer "Water": the map's water surface (SeaWater) over the plane the
//                  balls splash on; drawn once a map is built
//   "Sun"          the directional light
//   "Main Camera"  with its "Croshair"
//   "_Scripts"     tag "_Scripts", scene view 1: UI_Battle with its "Battle Canvas", BattleMap
//                  with the ports' maps, Chat (unless left out), Tips and the game's end sound
//   on the canvas  "NetMsgPnl" with the status label "NetMsg", "MyName" (the local captain's
//                  name) and the loading screen "Loading": the tip "TipsTxt" with its "Spinner"
// and the effect pools. The AI ship templates carry their AI captain on every peer, since any
// peer may become the master who runs them. A World without a networking service gets one with
// no room server. The scene's controller goes on the scripts object after these.
struct OnlineBattleParts {
  GameObject* scripts = nullptr;
  GameObject* canvas = nullptr;
  UI_Battle* screen = nullptr;
  Chat* chat = nullptr;  // none when left out
  Text* status = nullptr;
  Tips* tips = nullptr;
  BattleMap* map = nullptr;
  AudioSource* end_sound = nullptr;
  GameObject* effects = nullptr;  // "ParticleEfects"
};

// The tutorial's screen has no chat and a skip button.
struct OnlineBattleOptions {
  bool chat = true;
  bool skip_button = false;
};

OnlineBattleParts BuildOnlineBattleParts(World& world, const OnlineBattleOptions& options = {});

// The services the ships and the chat ask of an online battle's screen and parts; the scene
// provides its controller's own.
void ProvideOnlineBattleServices(World& world, const OnlineBattleParts& parts);

}  // namespace bs

#pragma once

namespace bs {

class World;

// The online free-for-all battle ("BattleMap", build index 2):
//   "Sea"          tag and layer "Water": the map's water surface (SeaWater) over the plane the
//                  balls splash on; drawn once a map is built
//   "Sun"          the directional light
//   "Main Camera"  with its "Croshair"
//   "_Scripts"     tag "_Scripts", scene view 1: BattleController, UI_Battle with its
//                  "Battle Canvas", BattleMap with the ports' maps, AiNames, Chat, Tips and the
//                  map's end-of-match sound
//   on the canvas  "NetMsgPnl" with the status label "NetMsg", "MyName" (the local captain's
//                  name) and the loading screen "Loading": the tip "TipsTxt" with its "Spinner"
// and the effect pools. The AI ship templates carry their AI captain on every peer, since any
// peer may become the master who runs them. A World without a networking service gets one with
// no room server: the battle then says it could not connect. The scene's settings come from
// the environment (BattleMapSettingsFromEnvironment).
void BuildBattleMapScene(World& world);

}  // namespace bs

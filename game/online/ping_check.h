#pragma once

namespace bs {

class UI_Battle;
class World;

namespace net {
class NetworkService;
}  // namespace net

// One look at the ping, as the online battles take it once a second: the battle screen shows it
// and, from 1000 ms on, the warning, and steering and firing stop until it is better (without a
// screen only the latter). A master that slow hands its role once per battle to another player
// chosen at random; when the service takes the request the AI captains stop here, since the new
// master runs them. switch_master_sent remembers the hand-over.
void CheckPing(World& world, net::NetworkService& network, UI_Battle* screen,
               bool& switch_master_sent);

}  // namespace bs

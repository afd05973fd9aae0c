#pragma once
// The game's traffic mix as remote calls with the argument shapes the game uses: heading
// changes every 2 to 5 s, a shot every 1 to 2 s, some hits with their points, a chat line now
// and then.

#include <cstdint>
#include <random>
#include <vector>

#include "net/wire/messages.h"

namespace bs::loadgen {

namespace wire = net::wire;

// The scripts object's scene view, where chat lines go.
inline constexpr std::int32_t kScriptsView = 1;

class Traffic {
 public:
  Traffic(std::uint64_t seed, double rate_scale) : rng_(seed), rate_scale_(rate_scale) {}

  // Seconds until the next event of each kind, drawn fresh each time.
  double NextHeading() { return Uniform(2, 5) / rate_scale_; }
  double NextShot() { return Uniform(1, 2) / rate_scale_; }
  double NextChat() { return Uniform(20, 40) / rate_scale_; }

  wire::RemoteCall Heading(std::int32_t ship_view);
  // A broadside or a long-range shot; sometimes followed by a hit on one of the enemies.
  std::vector<wire::RemoteCall> Shot(std::int32_t ship_view,
                                     const std::vector<std::int32_t>& enemy_views);
  wire::RemoteCall Chat(const std::string& captain);

 private:
  double Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
  }
  float Coord() { return static_cast<float>(Uniform(-500, 500)); }

  std::mt19937_64 rng_;
  double rate_scale_;
};

}  // namespace bs::loadgen

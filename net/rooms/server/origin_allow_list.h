#pragma once
// Which web pages may open a room connection from a browser. A browser names the page that opens
// a WebSocket in the upgrade's Origin header ("https://game.example"); the game's native clients
// send none and are always let in. An empty list lets every page in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bs::net::rooms {

class OriginAllowList {
 public:
  // From a comma-separated list of origins, each scheme://host[:port] ("null" for pages opened
  // from a file); the first entry that is not an origin, in error, makes it fail.
  static std::optional<OriginAllowList> Parse(std::string_view list, std::string& error);

  bool empty() const { return origins_.empty(); }
  // No origin (a native client) is always allowed.
  bool Allows(std::optional<std::string_view> origin) const;

 private:
  std::vector<std::string> origins_;
};

}  // namespace bs::net::rooms

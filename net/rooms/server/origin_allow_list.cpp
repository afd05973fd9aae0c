/*
 * Decides whether a browser page's origin is on the operator's list. Parse brings each entry into
 * one normal form and Allows does the same to the header's value, so the two can be compared as
 * plain strings. Both must go on using Normalise, or equal origins would stop matching.
 */
#include "net/rooms/server/origin_allow_list.h"

#include <algorithm>
#include <cctype>

namespace bs::net::rooms {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool HostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '[' ||
         c == ']' || c == ':';
}

// The origin as a browser writes it (lower case, no default port), or nothing when the text
// is no origin.
std::optional<std::string> Normalise(std::string_view text) {
  std::string origin = Lower(text);
  if (origin == "null") return origin;
  // A pasted page address often ends in a slash; the origin never does.
  if (!origin.empty() && origin.back() == '/') origin.pop_back();
  std::string_view rest;
  std::string_view default_port;
  if (origin.rfind("https://", 0) == 0) {
    rest = std::string_view(origin).substr(8);
    default_port = ":443";
  } else if (origin.rfind("http://", 0) == 0) {
    rest = std::string_view(origin).substr(7);
    default_port = ":80";
  } else {
    return std::nullopt;
  }
  if (rest.empty() || !std::all_of(rest.begin(), rest.end(), HostCharacter)) return std::nullopt;
  if (rest.size() > default_port.size() && rest.ends_with(default_port)) {
    origin.resize(origin.size() - default_port.size());
  }
  return origin;
}

}  // namespace

std::optional<OriginAllowList> OriginAllowList::Parse(std::string_view list, std::string& error) {
  OriginAllowList allowed;
  // A blank list is valid and stays empty, which Allows takes as no restriction.
  if (Trim(list).empty()) return allowed;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view entry = Trim(list.substr(0, comma));
    std::optional<std::string> origin = Normalise(entry);
    if (!origin) {
      error = "not a page origin (scheme://host[:port]): \"" + std::string(entry) + "\"";
      return std::nullopt;
    }
    allowed.origins_.push_back(std::move(*origin));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return allowed;
}

bool OriginAllowList::Allows(std::optional<std::string_view> origin) const {
  if (origins_.empty() || !origin) return true;
  std::optional<std::string> given = Normalise(Trim(*origin));
  // Once there is a list, a header that does not normalise is refused like an unlisted one.
  return given && std::find(origins_.begin(), origins_.end(), *given) != origins_.end();
}

}  // namespace bs::net::rooms

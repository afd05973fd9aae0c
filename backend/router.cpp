/*
 * Splits a request target into decoded path segments and query fields, and compares the segments
 * with route patterns. PathFits looks only at the fixed segments and the segment count;
 * CheckPathParts then applies the name rules and needs a path that already fits its pattern. Bad
 * client input leaves as an ApiError.
 */
#include "backend/router.h"

#include <charconv>
#include <stdexcept>

#include "backend/names.h"

namespace bs::backend {
namespace {

// Calls each(index, segment) for the segments of a path that starts with '/'.
template <typename Each>
void ForEachSegment(std::string_view path, Each each) {
  std::size_t index = 0;
  // The <= keeps a trailing empty segment: "/a/" gives "a" and "", and "/" gives one empty
  // segment.
  for (std::size_t start = 1; start <= path.size(); ++index) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    each(index, path.substr(start, slash - start));
    start = slash + 1;
  }
}

bool IsPart(std::string_view segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// The name rule of each {part} a pattern may hold, and what a refusal calls it.
struct PartRule {
  std::string_view part;
  bool (*fits)(std::string_view);
  std::string_view what;
};
constexpr PartRule kPartRules[] = {
    {"{db}", IsCollectionName, "database name"},
    {"{collection}", IsCollectionName, "collection name"},
    {"{board}", IsBoardName, "board name"},
    {"{user_name}", IsUserName, "user name"},
    {"{player}", IsUserName, "player name"},
    {"{name}", IsSaveName, "saved-game name"},
};

// Pairs are split before decoding, so an escaped & or = stays inside its value. "a=1&b&a=2" gives
// a = "2" and b = "": the last duplicate wins.
std::map<std::string, std::string> ParseQuery(std::string_view query) {
  std::map<std::string, std::string> out;
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    std::size_t eq = pair.find('=');
    auto key = DecodePathSegment(pair.substr(0, eq));
    auto value =
        DecodePathSegment(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!key || !value) throw ApiError{400, "bad_path", "broken escape in the query"};
    out[*key] = *value;
  }
  return out;
}

}  // namespace

RequestTarget ParseTarget(std::string_view target) {
  RequestTarget out;
  std::size_t question = target.find('?');
  std::string_view path = target.substr(0, question);
  if (question != std::string_view::npos) out.query = ParseQuery(target.substr(question + 1));
  // ForEachSegment skips the first character unseen, so the leading slash must be checked before
  // it runs.
  if (path.empty() || path.front() != '/') throw ApiError{400, "bad_path", "bad request target"};
  // Decoding each segment after the split keeps "/a%2Fb" a single segment, "a/b".
  ForEachSegment(path, [&](std::size_t, std::string_view encoded) {
    auto segment = DecodePathSegment(encoded);
    if (!segment) throw ApiError{400, "bad_path", "broken escape in the path"};
    out.path.push_back(std::move(*segment));
  });
  return out;
}

bool PathFits(std::string_view pattern, const std::vector<std::string>& path) {
  std::size_t count = 0;
  bool fits = true;
  ForEachSegment(pattern, [&](std::size_t index, std::string_view segment) {
    ++count;
    // The index test comes first because a pattern longer than the path would otherwise read past
    // its end. A path longer than the pattern is caught by the count below.
    if (index >= path.size() || (!IsPart(segment) && segment != path[index])) fits = false;
  });
  return fits && count == path.size();
}

void CheckPathParts(std::string_view pattern, const std::vector<std::string>& path) {
  ForEachSegment(pattern, [&](std::size_t index, std::string_view segment) {
    if (!IsPart(segment)) return;
    if (segment == "{id}" || segment == "{score_id}") {
      // Called only for its throw on a malformed id; the number is dropped.
      PathId(path.at(index));
      return;
    }
    for (const PartRule& rule : kPartRules) {
      if (rule.part != segment) continue;
      if (!rule.fits(path.at(index))) {
        throw ApiError{400, "bad_path", "not a valid " + std::string(rule.what)};
      }
      return;
    }
    // Reached when a pattern holds a part without a rule, which is a mistake in the program and
    // not in the request.
    throw std::logic_error("no rule for the path part " + std::string(segment));
  });
}

std::int64_t PathId(std::string_view text) {
  std::int64_t id = 0;
  // Eighteen digits stay below the 64-bit maximum of about 9.2 * 10^18, so from_chars can't
  // overflow and its result needs no check.
  if (text.empty() || text.size() > 18 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    throw ApiError{404, "not_found", "no such id"};
  }
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

}  // namespace bs::backend

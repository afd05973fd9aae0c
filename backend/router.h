#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/api_error.h"

namespace bs::backend {

// A request target as the routes see it: the decoded path segments and query parameters.
struct RequestTarget {
  std::vector<std::string> path;
  std::map<std::string, std::string> query;
};

// Splits "/v1/boards/W2026/top?n=10" into its parts; ApiError 400 bad_path when it is broken.
RequestTarget ParseTarget(std::string_view target);

// Whether a path has the shape of a pattern such as "/v1/boards/{board}/top": as many segments,
// the literal ones equal, a {part} standing for any one segment.
bool PathFits(std::string_view pattern, const std::vector<std::string>& path);

// The row whose pattern the path fits and whose method is the request's. ApiError 404 when no
// pattern fits, 405 when one fits with another method.
template <typename Row>
const Row& FindRoute(std::span<const Row> rows, std::string_view method,
                     const std::vector<std::string>& path) {
  bool path_known = false;
  for (const Row& row : rows) {
    if (!PathFits(row.pattern, path)) continue;
    if (row.method == method) return row;
    path_known = true;
  }
  if (path_known) throw ApiError{405, "method_not_allowed", "this path takes another method"};
  throw ApiError{404, "not_found", "no such route"};
}

// Checks each {part} of a fitting path against the rule its name gives ({board} a board name,
// {id} a stored id, ...), left to right; ApiError 400 bad_path or 404 for an id that cannot be.
void CheckPathParts(std::string_view pattern, const std::vector<std::string>& path);

// The number of an {id} or {score_id} part; ApiError 404 when the text cannot be an id.
std::int64_t PathId(std::string_view text);

}  // namespace bs::backend

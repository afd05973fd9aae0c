#include "backend/router.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "backend/api.h"

namespace bs::backend {
namespace {

const Api::Endpoint& Route(const std::string& method, const std::string& target) {
  return FindRoute(Api::Endpoints(), method, ParseTarget(target).path);
}

int RefusalStatus(const std::function<void()>& run) {
  try {
    run();
  } catch (const ApiError& error) {
    return error.status;
  }
  return 0;
}

TEST(BackendRouterTest, RequestsFindTheirEndpointByTheDecodedPathWhateverTheQuery) {
  struct Case {
    std::string method, target, metric;
    bool slow;
    Api::Access access;
  };
  std::vector<Case> cases = {
      {"POST", "/v1/users", "create_user", true, Api::Access::kService},
      {"POST", "/v1/users?x=1", "create_user", true, Api::Access::kService},
      {"POST", "/v1/user%73", "create_user", true, Api::Access::kService},
      {"POST", "/v1/sessions?from=menu&again", "authenticate", true, Api::Access::kService},
      {"POST", "/v1/documents/USERDETAILS/UserName", "insert_document", false,
       Api::Access::kSession},
      {"GET", "/v1/documents/USERDETAILS/UserName?owner=anna", "query_documents", false,
       Api::Access::kService},
      {"GET", "/v1/boards/W2026/top?n=10&db=USERDETAILS&collection=UserName", "top", false,
       Api::Access::kService},
      {"GET", "/v1/boards/WMARCH/ranks/anna?year=2025", "rank", false, Api::Access::kService},
      {"PUT", "/v1/saves/anna/broadside", "write_save", false, Api::Access::kSession},
      {"POST", "/v1/saves/anna/broadside/open", "open_save", false, Api::Access::kSession},
      {"GET", "/healthz?probe=1", "healthz", false, Api::Access::kAnyone},
  };
  for (const Case& c : cases) {
    const Api::Endpoint& endpoint = Route(c.method, c.target);
    EXPECT_EQ(endpoint.metric, c.metric) << c.method << " " << c.target;
    EXPECT_EQ(endpoint.slow, c.slow) << c.method << " " << c.target;
    EXPECT_EQ(endpoint.access, c.access) << c.method << " " << c.target;
  }
}

TEST(BackendRouterTest, UnknownPathsWrongMethodsAndBrokenTargetsAreRefused) {
  struct Case {
    std::string method, target;
    int status;
  };
  std::vector<Case> cases = {
      {"DELETE", "/v1/users?x=1", 405},
      {"GET", "/v1/saves/anna/game/open", 405},
      {"POST", "/v1/users/", 404},
      {"GET", "/v1/nothing-here", 404},
      {"GET", "/", 404},
      {"GET", "/v1/%zz", 400},
      {"GET", "/healthz?a=%zz", 400},
      {"GET", "healthz", 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalStatus([&] { Route(c.method, c.target); }), c.status)
        << c.method << " " << c.target;
  }
}

TEST(BackendRouterTest, PathPartsAreCheckedLeftToRightByTheirNames) {
  const std::string pattern = "/v1/documents/{db}/{collection}/{id}";
  struct Case {
    std::vector<std::string> path;
    int status;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"v1", "documents", "USERDETAILS", "UserName", "17"}, 0, ""},
      {{"v1", "documents", "bad name", "bad name", "x"}, 400, "not a valid database name"},
      {{"v1", "documents", "USERDETAILS", "", "x"}, 400, "not a valid collection name"},
      {{"v1", "documents", "USERDETAILS", "UserName", "12abc"}, 404, "no such id"},
  };
  for (const Case& c : cases) {
    try {
      CheckPathParts(pattern, c.path);
      EXPECT_EQ(c.status, 0) << c.message;
    } catch (const ApiError& error) {
      EXPECT_EQ(error.status, c.status);
      EXPECT_EQ(error.message, c.message);
    }
  }
  EXPECT_EQ(PathId("17"), 17);
}

TEST(BackendRouterTest, EveryEndpointHasItsOwnMetricAndKnownPathParts) {
  std::set<std::string_view> metrics;
  for (const Api::Endpoint& endpoint : Api::Endpoints()) {
    EXPECT_TRUE(metrics.insert(endpoint.metric).second) << endpoint.metric;
    std::vector<std::string> sample;
    for (std::string_view rest = endpoint.pattern.substr(1); !rest.empty();) {
      std::size_t slash = rest.find('/');
      std::string_view segment = rest.substr(0, slash);
      sample.emplace_back(segment.front() == '{' ? "1" : segment);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    EXPECT_TRUE(PathFits(endpoint.pattern, sample)) << endpoint.pattern;
    EXPECT_NO_THROW(CheckPathParts(endpoint.pattern, sample)) << endpoint.pattern;
  }
  EXPECT_FALSE(metrics.contains("other"));
}

}  // namespace
}  // namespace bs::backend

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace bs::backend {

// Request counters by route and status class, and the time spent answering, in the Prometheus
// text format.
class Metrics {
 public:
  // Counts the requests of these routes, listed in this order, and after them of "other": the
  // requests that reached no route.
  explicit Metrics(std::vector<std::string> routes);

  // `route` is an index into the routes given; any index past them counts as "other".
  void Count(std::size_t route, int status, std::int64_t micros);
  std::string Text(std::int64_t scores, std::int64_t failed_logins) const;

 private:
  static constexpr int kClasses = 5;  // 1xx .. 5xx
  struct RouteCounters {
    std::array<std::atomic<std::int64_t>, kClasses> by_class{};
    std::atomic<std::int64_t> micros{0};
  };
  std::vector<std::string> names_;
  std::vector<RouteCounters> routes_;
};

}  // namespace bs::backend

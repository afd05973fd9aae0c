#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace bs::backend {

// The routes the service counts requests for.
enum class Route {
  kCreateUser,
  kAuthenticate,
  kInsertDocument,
  kQueryDocuments,
  kUpdateDocument,
  kSaveScore,
  kEditScore,
  kTop,
  kRank,
  kOpenSave,
  kReadSave,
  kWriteSave,
  kEvent,
  kVersion,
  kHealth,
  kMetrics,
  kOther,
  kCount
};

// Request counters by route and status class, and the time spent answering, in the Prometheus
// text format.
class Metrics {
 public:
  void Count(Route route, int status, std::int64_t micros);
  std::string Text(std::int64_t scores, std::int64_t failed_logins) const;

 private:
  static constexpr int kClasses = 5;  // 1xx .. 5xx
  struct RouteCounters {
    std::array<std::atomic<std::int64_t>, kClasses> by_class{};
    std::atomic<std::int64_t> micros{0};
  };
  std::array<RouteCounters, static_cast<int>(Route::kCount)> routes_{};
};

}  // namespace bs::backend

#include "backend/metrics.h"

namespace bs::backend {
namespace {

constexpr std::array<const char*, static_cast<int>(Route::kCount)> kRouteNames = {"create_user",
                                                                                  "authenticate",
                                                                                  "insert_document",
                                                                                  "query_documents",
                                                                                  "update_document",
                                                                                  "save_score",
                                                                                  "edit_score",
                                                                                  "top",
                                                                                  "rank",
                                                                                  "open_save",
                                                                                  "read_save",
                                                                                  "write_save",
                                                                                  "event",
                                                                                  "version",
                                                                                  "healthz",
                                                                                  "metrics",
                                                                                  "other"};

}  // namespace

void Metrics::Count(Route route, int status, std::int64_t micros) {
  RouteCounters& counters = routes_[static_cast<int>(route)];
  int status_class = status / 100 - 1;
  if (status_class < 0 || status_class >= kClasses) status_class = kClasses - 1;
  counters.by_class[status_class].fetch_add(1, std::memory_order_relaxed);
  counters.micros.fetch_add(micros, std::memory_order_relaxed);
}

std::string Metrics::Text(std::int64_t scores, std::int64_t failed_logins) const {
  std::string out;
  out += "# HELP broadside_requests_total Requests answered, by route and status class.\n";
  out += "# TYPE broadside_requests_total counter\n";
  for (int r = 0; r < static_cast<int>(Route::kCount); ++r) {
    for (int c = 0; c < kClasses; ++c) {
      std::int64_t n = routes_[r].by_class[c].load(std::memory_order_relaxed);
      if (n == 0) continue;
      out += "broadside_requests_total{route=\"" + std::string(kRouteNames[r]) + "\",status=\"" +
             std::to_string(c + 1) + "xx\"} " + std::to_string(n) + "\n";
    }
  }
  out += "# HELP broadside_request_seconds_total Time spent answering, by route.\n";
  out += "# TYPE broadside_request_seconds_total counter\n";
  for (int r = 0; r < static_cast<int>(Route::kCount); ++r) {
    std::int64_t micros = routes_[r].micros.load(std::memory_order_relaxed);
    if (micros == 0) continue;
    out += "broadside_request_seconds_total{route=\"" + std::string(kRouteNames[r]) + "\"} " +
           std::to_string(static_cast<double>(micros) / 1e6) + "\n";
  }
  out += "# HELP broadside_scores Scores held on all boards.\n# TYPE broadside_scores gauge\n";
  out += "broadside_scores " + std::to_string(scores) + "\n";
  out += "# HELP broadside_failed_logins_total Failed logins.\n";
  out += "# TYPE broadside_failed_logins_total counter\n";
  out += "broadside_failed_logins_total " + std::to_string(failed_logins) + "\n";
  return out;
}

}  // namespace bs::backend

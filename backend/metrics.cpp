/*
 * Counts requests and their time in relaxed atomics, one slot per route plus a last one for the
 * rest, and prints them as Prometheus text. Text loads each counter separately, so its numbers may
 * come from slightly different moments while Count runs on other threads.
 */
#include "backend/metrics.h"

#include <algorithm>

namespace bs::backend {

// routes_ gets its final size here, since its atomics can't be moved by a later resize. It reads
// names_, which must therefore stay declared before it.
Metrics::Metrics(std::vector<std::string> routes)
    : names_(std::move(routes)), routes_(names_.size() + 1) {
  names_.push_back("other");
}

void Metrics::Count(std::size_t route, int status, std::int64_t micros) {
  RouteCounters& counters = routes_[std::min(route, routes_.size() - 1)];
  // Status 404 gives 404 / 100 - 1 = 3, printed as 4xx. A status outside 100 to 599 counts as 5xx.
  int status_class = status / 100 - 1;
  if (status_class < 0 || status_class >= kClasses) status_class = kClasses - 1;
  counters.by_class[status_class].fetch_add(1, std::memory_order_relaxed);
  counters.micros.fetch_add(micros, std::memory_order_relaxed);
}

std::string Metrics::Text(std::int64_t scores, std::int64_t failed_logins) const {
  std::string out;
  out += "# HELP broadside_requests_total Requests answered, by route and status class.\n";
  out += "# TYPE broadside_requests_total counter\n";
  for (std::size_t r = 0; r < routes_.size(); ++r) {
    for (int c = 0; c < kClasses; ++c) {
      std::int64_t n = routes_[r].by_class[c].load(std::memory_order_relaxed);
      if (n == 0) continue;
      out += "broadside_requests_total{route=\"" + names_[r] + "\",status=\"" +
             std::to_string(c + 1) + "xx\"} " + std::to_string(n) + "\n";
    }
  }
  out += "# HELP broadside_request_seconds_total Time spent answering, by route.\n";
  out += "# TYPE broadside_request_seconds_total counter\n";
  for (std::size_t r = 0; r < routes_.size(); ++r) {
    std::int64_t micros = routes_[r].micros.load(std::memory_order_relaxed);
    if (micros == 0) continue;
    // 1500000 microseconds print as 1.500000.
    out += "broadside_request_seconds_total{route=\"" + names_[r] + "\"} " +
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

#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_transport.h"

namespace bs {

// One scripted answer: an HTTP answer, or a failure when `failure` is set.
struct FakeHttpAnswer {
  int status = 200;
  std::string body;
  HttpHeaders headers;
  std::optional<HttpError> failure;
  // Seconds of the World's clock between the request and its answer.
  double delay_seconds = 0.0;

  static FakeHttpAnswer Text(int status, std::string body, double delay_seconds = 0.0);
  static FakeHttpAnswer Failure(HttpErrorKind kind, std::string message,
                                double delay_seconds = 0.0);
};

// A transport for tests that answers from a table, on the World's clock: an answer is handed
// over at the first frame at which its delay has passed. A request that no rule and no handler
// answers fails as if there were no network.
class FakeHttpTransport : public HttpTransport {
 public:
  using Handler = std::function<std::optional<FakeHttpAnswer>(const HttpRequest&)>;

  // Answers requests whose method matches and whose path (without the query) equals `path`, or
  // starts with it when `path` ends in '*'. Later rules win over earlier ones; `times` > 0 retires
  // the rule after that many answers.
  void Script(std::string method, std::string path, FakeHttpAnswer answer, int times = 0);
  // Asked when no rule matches.
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  void ClearScript() { rules_.clear(); }

  const std::vector<HttpRequest>& requests() const { return requests_; }
  // Requests sent so far with that method whose path starts with the prefix.
  int CountRequests(const std::string& method, const std::string& path_prefix) const;
  // Answers scheduled but not handed over yet.
  std::size_t pending() const { return pending_.size(); }

  void Start(HttpRequest request, Done done) override;
  void Poll(double now) override;

 private:
  struct Rule {
    std::string method;
    std::string path;
    FakeHttpAnswer answer;
    int remaining = 0;  // 0: unlimited
  };
  struct Pending {
    double due = 0.0;
    std::uint64_t order = 0;
    HttpOutcome outcome;
    Done done;
  };

  std::optional<FakeHttpAnswer> Find(const HttpRequest& request);

  std::vector<Rule> rules_;
  Handler handler_;
  std::vector<HttpRequest> requests_;
  std::deque<Pending> pending_;
  double now_ = 0.0;
  std::uint64_t next_order_ = 0;
};

}  // namespace bs

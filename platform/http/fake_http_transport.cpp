/*
 * Answers requests from rules instead of a network. Start records the request, lets Find choose an
 * answer and queues the outcome with a due time; nothing reaches done until Poll moves the clock
 * to that time. Both use now_, which only Poll changes, so a delay counts from the latest Poll
 * before the request.
 */
#include "platform/http/fake_http_transport.h"

#include <algorithm>

#include "platform/http/url.h"

namespace bs {

namespace {

bool PathMatches(const std::string& pattern, std::string_view path) {
  if (!pattern.empty() && pattern.back() == '*') {
    return path.substr(0, pattern.size() - 1) ==
           std::string_view(pattern).substr(0, pattern.size() - 1);
  }
  return path == pattern;
}

std::string PathOf(const std::string& url_text) {
  std::optional<Url> url = ParseUrl(url_text);
  return url ? std::string(url->Path()) : std::string();
}

}  // namespace

FakeHttpAnswer FakeHttpAnswer::Text(int status, std::string body, double delay_seconds) {
  FakeHttpAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  answer.delay_seconds = delay_seconds;
  return answer;
}

FakeHttpAnswer FakeHttpAnswer::Failure(HttpErrorKind kind, std::string message,
                                       double delay_seconds) {
  FakeHttpAnswer answer;
  answer.failure = HttpError{kind, std::move(message)};
  answer.delay_seconds = delay_seconds;
  return answer;
}

void FakeHttpTransport::Script(std::string method, std::string path, FakeHttpAnswer answer,
                               int times) {
  rules_.push_back(Rule{std::move(method), std::move(path), std::move(answer), times});
}

int FakeHttpTransport::CountRequests(const std::string& method,
                                     const std::string& path_prefix) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const auto& r) {
    return r.method == method && PathOf(r.url).starts_with(path_prefix);
  }));
}

std::optional<FakeHttpAnswer> FakeHttpTransport::Find(const HttpRequest& request) {
  const std::string path = PathOf(request.url);
  for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule) {
    if (rule->method != request.method || !PathMatches(rule->path, path)) continue;
    FakeHttpAnswer answer = rule->answer;
    // The answer is copied first because the rule may vanish here. std::next(rule).base() is the
    // forward iterator to the same rule; erasing it invalidates the loop's iterators, so the
    // function has to return straight after. A count that starts at 0 is never lowered.
    if (rule->remaining > 0 && --rule->remaining == 0) rules_.erase(std::next(rule).base());
    return answer;
  }
  if (handler_) return handler_(request);
  return std::nullopt;
}

void FakeHttpTransport::Start(HttpRequest request, Done done) {
  requests_.push_back(request);
  std::optional<FakeHttpAnswer> answer = Find(request);
  Pending pending;
  pending.order = next_order_++;
  pending.done = std::move(done);
  if (!answer) {
    // Due at once, yet still delivered by the next Poll rather than inside Start.
    pending.due = now_;
    pending.outcome = HttpError{HttpErrorKind::kConnect, "no route to " + request.url};
  } else if (answer->failure) {
    pending.due = now_ + answer->delay_seconds;
    pending.outcome = *answer->failure;
  } else if (answer->body.size() > request.max_answer_bytes) {
    pending.due = now_ + answer->delay_seconds;
    pending.outcome = HttpError{HttpErrorKind::kTooLarge, "answer exceeds the allowed size"};
  } else {
    pending.due = now_ + answer->delay_seconds;
    pending.outcome = HttpResponse{answer->status, answer->headers, answer->body};
  }
  pending_.push_back(std::move(pending));
}

void FakeHttpTransport::Poll(double now) {
  now_ = now;
  // Due answers in the order of their due time, then of their requests.
  std::vector<Pending> due;
  // Due entries leave pending_ before a done is called, because done may call Start and add to the
  // deque. Such a new request waits for a later Poll, even without delay.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now_) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& answer : due) answer.done(std::move(answer.outcome));
}

}  // namespace bs

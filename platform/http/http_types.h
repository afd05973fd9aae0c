#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bs {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // http:// or https://
  HttpHeaders headers;
  std::string body;
  // The whole exchange (resolve, connect, handshake, write, read) must finish within this time.
  double timeout_seconds = 15.0;
  // Answers with a longer body are refused instead of filling memory.
  std::size_t max_answer_bytes = 1024 * 1024;
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  std::string body;

  // Value of the first header of that name (compared without letter case), empty if absent.
  std::string Header(std::string_view name) const;
};

enum class HttpErrorKind {
  kBadRequest,  // the request itself cannot be sent (address or header not usable)
  kConnect,     // name lookup or connection failed: no network, no server
  kTls,         // handshake or certificate verification failed
  kTimeout,
  kTooLarge,  // the answer exceeded the allowed size
  kProtocol,  // the peer's answer is not HTTP
  kShutdown,  // the client was stopped before the answer came
};

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::kConnect;
  std::string message;
};

std::string_view ToString(HttpErrorKind kind);

// Either an HTTP answer (any status) or the reason why none came.
using HttpOutcome = std::variant<HttpResponse, HttpError>;

}  // namespace bs

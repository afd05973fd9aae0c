#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bs::backend {

// What the API needs of one HTTP request and gives back, apart from the wire.
struct HttpRequest {
  std::string method;
  std::string target;
  std::string body;
  std::string api_key;
  std::string api_secret;
  std::string authorization;
  std::string remote_address;
  // Every X-Forwarded-For field, joined by commas in the order they came.
  std::string forwarded_for;
  std::string accept_encoding;
  std::string if_none_match;
};

struct HttpResponse {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::int64_t retry_after_s = 0;
  // Further header fields, in the order they are sent.
  std::vector<std::pair<std::string, std::string>> headers;
  // The answer to a HEAD: its Content-Length is the body's, and the body stays unsent.
  bool head = false;
};

}  // namespace bs::backend

#pragma once

#include <cstdint>
#include <string>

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
};

struct HttpResponse {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::int64_t retry_after_s = 0;
};

}  // namespace bs::backend

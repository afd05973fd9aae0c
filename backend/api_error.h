#pragma once

#include <string>

namespace bs::backend {

// A refusal with its HTTP status, error code and message; thrown on the way of a request and
// answered as the JSON error body.
struct ApiError {
  int status;
  std::string code;
  std::string message;
};

}  // namespace bs::backend

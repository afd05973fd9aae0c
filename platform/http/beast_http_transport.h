#pragma once

#include <memory>
#include <string>

#include "platform/http/http_transport.h"

namespace bs {

struct BeastHttpOptions {
  // Certificates to trust for https://; empty means the system's store.
  std::string ca_file;
  std::size_t max_header_bytes = 16 * 1024;
};

// The native transport: Boost.Beast over one worker thread that owns every connection. Each
// request opens its own connection (http:// or https:// with certificate and host name
// verification), runs under one deadline and reads at most the request's answer limit.
class BeastHttpTransport : public HttpTransport {
 public:
  explicit BeastHttpTransport(BeastHttpOptions options = {});
  ~BeastHttpTransport() override;
  BeastHttpTransport(const BeastHttpTransport&) = delete;
  BeastHttpTransport& operator=(const BeastHttpTransport&) = delete;

  void Start(HttpRequest request, Done done) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bs

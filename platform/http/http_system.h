#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/world_system.h"
#include "platform/http/http_transport.h"

namespace bs {

// The World's web requests. A request is sent at once; its answer, whichever thread the
// transport finishes it on, reaches the game on the main thread at the start of the next frame,
// through exactly one of the two callbacks.
class HttpSystem : public WorldSystem {
 public:
  using Success = std::function<void(const HttpResponse&)>;
  using Exception = std::function<void(const HttpError&)>;

  explicit HttpSystem(std::unique_ptr<HttpTransport> transport);
  ~HttpSystem() override;

  // `on_success` gets every HTTP answer, whatever its status; `on_exception` gets a request
  // that brought no answer (no network, time-out, too large, not HTTP).
  void Send(HttpRequest request, Success on_success, Exception on_exception);

  // Requests sent whose answer has not been handed over yet.
  std::size_t pending() const { return callbacks_.size(); }
  HttpTransport& transport() { return *transport_; }

  void OnFrameBegin() override;

 private:
  // Filled by the transport from any thread, emptied on the main thread.
  struct Inbox {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, HttpOutcome>> outcomes;
  };
  struct Callbacks {
    Success on_success;
    Exception on_exception;
  };

  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  std::unordered_map<std::uint64_t, Callbacks> callbacks_;
  std::uint64_t next_id_ = 1;
  std::unique_ptr<HttpTransport> transport_;
};

}  // namespace bs

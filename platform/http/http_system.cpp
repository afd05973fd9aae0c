/*
 * Turns outcomes that may arrive on any thread into main-thread callbacks: each request gets a
 * number, the transport files its outcome under it, and the next frame start matches the two.
 */
#include "platform/http/http_system.h"

#include "engine/core/world.h"

namespace bs {

HttpSystem::HttpSystem(std::unique_ptr<HttpTransport> transport)
    : transport_(std::move(transport)) {}

// The transport goes first, so that no worker thread is left filling the inbox.
HttpSystem::~HttpSystem() {
  transport_.reset();
}

void HttpSystem::Send(HttpRequest request, Success on_success, Exception on_exception) {
  const std::uint64_t id = next_id_++;
  callbacks_.emplace(id, Callbacks{std::move(on_success), std::move(on_exception)});
  // The lambda holds the inbox, not this, and the callbacks are stored beforehand because the
  // transport may finish at once.
  transport_->Start(std::move(request), [inbox = inbox_, id](HttpOutcome outcome) {
    std::lock_guard lock(inbox->mutex);
    inbox->outcomes.emplace_back(id, std::move(outcome));
  });
}

void HttpSystem::OnFrameBegin() {
  transport_->Poll(world().time().unscaledTimeAsDouble());
  std::vector<std::pair<std::uint64_t, HttpOutcome>> arrived;
  {
    std::lock_guard lock(inbox_->mutex);
    // Swapping empties the inbox and frees the lock before callbacks run, since they may call
    // Send.
    arrived.swap(inbox_->outcomes);
  }
  for (auto& [id, outcome] : arrived) {
    auto found = callbacks_.find(id);
    if (found == callbacks_.end()) continue;
    Callbacks callbacks = std::move(found->second);
    callbacks_.erase(found);
    if (auto* response = std::get_if<HttpResponse>(&outcome)) {
      if (callbacks.on_success) callbacks.on_success(*response);
    } else if (callbacks.on_exception) {
      callbacks.on_exception(std::get<HttpError>(outcome));
    }
  }
}

}  // namespace bs

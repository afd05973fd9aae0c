#include "apps/broadside/stop_signals.h"

#include <atomic>
#include <csignal>

namespace bs {
namespace {

// The one thing the handler does; a lock-free atomic is safe to store from a signal handler.
std::atomic<int> received_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void RememberStopSignal(int signal_number) {
  received_signal.store(signal_number, std::memory_order_relaxed);
}

}  // namespace

void StopSignals::Install() {
  struct sigaction action {};
  action.sa_handler = RememberStopSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls go on as before; the handler then steps aside, so that a second
  // signal takes the default action and ends a run that is stuck.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::Received() {
  return received_signal.load(std::memory_order_relaxed);
}

const char* StopSignals::ReceivedName() {
  switch (Received()) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return nullptr;
  }
}

}  // namespace bs

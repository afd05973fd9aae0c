/*
 * Drives an app's callbacks without a window, giving each frame the same time step and sleeping
 * only while the game must follow real time.
 */
#include "platform/app/headless_loop.h"

#include <chrono>
#include <thread>

#include "engine/core/world.h"

namespace bs {

int RunHeadlessLoop(const AppDescription& app, const std::function<bool()>& in_real_time) {
  using Clock = std::chrono::steady_clock;
  const auto frame_time = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(World::kDefaultFrameTime));
  if (app.init()) {
    Clock::time_point due = Clock::now();
    bool paced = false;
    do {
      if (in_real_time && in_real_time()) {
        // Frames that fell behind (a slow machine) run at once until they catch up.
        if (!paced) due = Clock::now();
        paced = true;
        // Counted from the previous deadline, not from now, so late wake-ups do not add up.
        due += frame_time;
        std::this_thread::sleep_until(due);
      } else {
        // The next real-time frame then restarts the schedule instead of chasing old deadlines.
        paced = false;
      }
    } while (app.frame(AppFrame{World::kDefaultFrameTime, 0, 0}));
  }
  return app.shutdown();
}

}  // namespace bs

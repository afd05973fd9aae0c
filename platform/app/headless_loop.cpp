#include "platform/app/headless_loop.h"

#include "engine/core/world.h"

namespace bs {

int RunHeadlessLoop(const AppDescription& app) {
  if (app.init()) {
    while (app.frame(AppFrame{World::kDefaultFrameTime, 0, 0})) {
    }
  }
  return app.shutdown();
}

}  // namespace bs

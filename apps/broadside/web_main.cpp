#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/broadside/client_settings.h"
#include "apps/broadside/command_line.h"
#include "apps/broadside/network_pause.h"
#include "apps/broadside/page_test_probe.h"
#include "apps/broadside/run_end.h"
#include "apps/broadside/run_seed.h"
#include "apps/broadside/screenshot_script.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/preferences.h"
#include "game/ai/autopilot.h"
#include "game/core/state_digest.h"
#include "platform/app/world_app.h"
#include "platform/http/fetch_http_transport.h"
#include "platform/prefs/browser_preference_backend.h"
#include "platform/window/audio_device.h"
#include "platform/window/browser_device.h"
#include "platform/window/browser_loop.h"
#include "platform/window/game_window.h"
#include "render/frame_renderer.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

// The page's load time ends at the first frame; tests and the page's figures read this mark.
EM_JS(void, MarkFirstFrame, (), { performance.mark("broadside-first-frame"); });

// Everything the page's frames use; made once at start and freed when the run ends.
struct PageRun {
  explicit PageRun(std::uint64_t seed) : world(seed) {}

  World world;
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<FrameRenderer> renderer;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<WorldApp> app;
  bool drawn = false;
};

// What a desktop run can do that a page cannot.
const char* NotInThePage(const CommandLine& options) {
  if (options.headless) return "the page always draws; --headless is for the desktop";
  if (!options.screenshot.empty()) return "--screenshot is for the desktop";
  if (!options.prefs.empty()) return "the page keeps its preferences in the browser; no --prefs";
  if (options.fullscreen) return "the page fills the browser's screen; no --fullscreen";
  return nullptr;
}

// The canvas as the page sized it before the start, in pixels.
void CanvasSize(int& width, int& height) {
  if (emscripten_get_canvas_element_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
      width < 1 || height < 1) {
    width = 1280;
    height = 720;
  }
}

int Start(const CommandLine& options, std::uint64_t seed) {
  auto* run = new PageRun(seed);
  World& world = run->world;
  world.log().SetEcho(&std::cout);
  // As in the desktop client; the page hands its address's settings to the game as its
  // environment (web/broadside-page.js).
  ApplyClientSettings(world, std::make_unique<FetchHttpTransport>());
  AutopilotSetting::Of(world).on = options.autopilot;
  world.AddSystem<Preferences>(std::make_unique<BrowserPreferenceBackend>(), world.log());
  Device::Install(world, std::make_unique<BrowserDevice>(world.log()));
  if (options.state_digest) world.AddSystem<StateDigest>();
  RegisterGame(world);
  ExposeTestProbe(world);
  if (!world.scenes().LoadScene(options.scene)) {
    std::cerr << "broadside: no scene \"" << options.scene << "\"\n";
    delete run;
    return 2;
  }
  if (!options.script.empty()) {
    ScreenshotScript::Add(world, *ScreenshotScript::KindNamed(options.script));
  }

  WindowOptions window_options;
  CanvasSize(window_options.width, window_options.height);
  std::string error;
  run->window = GameWindow::Open(window_options, error);
  // The page's data file holds the fonts under /fonts (apps/broadside/CMakeLists.txt).
  FrameRendererOptions renderer_options;
  renderer_options.regular_font = "/fonts/DejaVuSans.ttf";
  renderer_options.bold_font = "/fonts/DejaVuSans-Bold.ttf";
  if (run->window) run->renderer = FrameRenderer::Create(renderer_options, error);
  if (!run->renderer) {
    const int code = FailRun(world, error);
    delete run;
    return code;
  }
  std::string audio_error;
  run->audio = AudioDevice::Open(audio_error);
  if (!run->audio) world.log().Warn("playing without sound: " + audio_error);

  LoopLimits limits;
  if (options.frames_given) limits.frames = options.frames;
  if (options.seconds) limits.seconds = *options.seconds;
  WorldAppHooks hooks;
  hooks.draw = [run](World& w, int width, int height, bool) {
    run->renderer->Render(w, width, height);
    if (!run->drawn) {
      run->drawn = true;
      MarkFirstFrame();
      std::cout << "broadside: first frame drawn at " << width << "x" << height << "\n"
                << std::flush;
    }
  };
  if (run->audio) hooks.after_frame = [run](World& w) { run->audio->Update(w); };
  hooks.on_pause = [run](bool paused) {
    run->world.log().Info(paused ? "the page is hidden: the game goes to the background"
                                 : "the page is shown again: the game comes back");
    PauseNetwork(run->world, paused);
  };
  hooks.end = EndRun;
  run->app = std::make_unique<WorldApp>(world, limits, hooks);
  StartBrowserLoop(*run->window, run->app->Describe(), [run](int exit_code) {
    std::cout << "broadside: the run ended with exit code " << exit_code << "\n" << std::flush;
    delete run;
  });
  return 0;
}

}  // namespace
}  // namespace bs

// The game in a browser page. The page passes its address's query as command-line options
// (?scene=Sandbox&seed=7 is --scene Sandbox --seed 7); the frames then come from the browser,
// and main returns to it at once.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bs::ParsedCommandLine parsed = bs::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "broadside: " << parsed.error << "\n";
    return 2;
  }
  if (const char* problem = bs::NotInThePage(*parsed.options)) {
    std::cerr << "broadside: " << problem << "\n";
    return 2;
  }
  const std::uint64_t seed = bs::RunSeed(parsed.options->seed);
  std::cout << "broadside: opening \"" << parsed.options->scene << "\" in the page with seed "
            << seed << "\n"
            << std::flush;
  return bs::Start(*parsed.options, seed);
}

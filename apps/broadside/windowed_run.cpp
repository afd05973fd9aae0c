/*
 * Plays a loaded world in a window until the loop ends and turns the outcome into an exit code.
 * RunWindowed opens the window, then the renderer, then the sound, and hands drawing, sound,
 * pausing and the end of the run as hooks to a WorldApp that RunWindowLoop drives.
 */
#include "apps/broadside/windowed_run.h"

#include <iostream>

#include "apps/broadside/network_pause.h"
#include "apps/broadside/run_end.h"
#include "apps/broadside/stop_signals.h"
#include "engine/core/world.h"
#include "engine/graphics/quality_settings.h"
#include "platform/app/world_app.h"
#include "platform/window/audio_device.h"
#include "platform/window/game_window.h"
#include "platform/window/window_loop.h"
#include "render/frame_renderer.h"
#include "render/screenshot.h"

namespace bs {

std::optional<int> RunWindowed(World& world, const CommandLine& options, std::string& error) {
  WindowOptions window_options;
  window_options.width = options.window_width;
  window_options.height = options.window_height;
  window_options.fullscreen = options.fullscreen;
  // The scene has applied the player's graphics level by now.
  window_options.samples = QualitySettings::Of(world).antiAliasing();
  std::unique_ptr<GameWindow> window = GameWindow::Open(window_options, error);
  if (!window) return std::nullopt;
  // Created after the window and, as a later local, destroyed before it, so the renderer does not
  // outlive the window it draws in. From here on a failure ends the run through FailRun; an empty
  // result would let the caller go on headless.
  std::unique_ptr<FrameRenderer> renderer = FrameRenderer::Create(FrameRendererOptions{}, error);
  if (!renderer) return FailRun(world, error);

  std::string audio_error;
  std::unique_ptr<AudioDevice> audio = AudioDevice::Open(audio_error);
  if (!audio) world.log().Warn("playing without sound: " + audio_error);

  LoopLimits limits;
  if (options.frames_given) limits.frames = options.frames;
  if (options.seconds) limits.seconds = *options.seconds;
  limits.stop = [] { return StopSignals::Received() != 0; };
  Screenshot last;
  bool want_shot = !options.screenshot.empty();
  WorldAppHooks hooks;
  // The hooks refer to locals of this function, which works because the loop returns before they
  // go out of scope.
  hooks.draw = [&](World& w, int width, int height, bool is_last) {
    renderer->Render(w, width, height);
    if (is_last && want_shot) last = ReadFramebuffer(width, height);
  };
  if (audio) hooks.after_frame = [&audio](World& w) { audio->Update(w); };
  hooks.on_pause = [&world](bool paused) { PauseNetwork(world, paused); };
  hooks.end = [&](World& w) {
    if (want_shot) {
      if (!WritePng(last, options.screenshot, error)) return FailRun(w, error);
      std::cout << "broadside: saved the last frame to " << options.screenshot << "\n";
    }
    return EndRun(w);
  };
  WorldApp app(world, limits, hooks);
  return RunWindowLoop(*window, app.Describe());
}

}  // namespace bs

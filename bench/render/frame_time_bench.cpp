// Frame time of the scenes players meet at 1280x720 (the Sandbox battle, the main menu and the
// campaign's "BattleMap 1"): a World step and the whole frame drawn and finished by the GPU
// (llvmpipe on a machine without one), for each graphics level, in the frame the player sees: a
// visible window with the level's own anti-aliasing, opened as the game opens its window. In a
// battle the player's deck gun fires at the sea under its sight once a second, so the frames
// hold ships, balls, splashes, the sight and the battle screen. Reports the median and the
// 99th percentile of single frames, the processor time of an average frame over all threads
// and what an average frame drew (mirrors: drawings of the sea's mirror).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/quality_settings.h"
#include "engine/input/input.h"
#include "game/control/hud_controller.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "platform/window/game_window.h"
#include "render/frame_renderer.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Battle seconds before the measure: the ships have entered and the camera has settled.
constexpr int kSettleFrames = 180;
constexpr int kFramesBetweenShots = 60;

// Processor time of the whole process, llvmpipe's drawing threads included: on a busy machine
// a frame's wall time waits for cores, its processor time much less so.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_Frame(benchmark::State& state, const char* scene) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no display (DISPLAY is unset)");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.resizable = false;
  options.samples = QualitySettings::AntiAliasingOf(level);
  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(options, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::unique_ptr<FrameRenderer> renderer = FrameRenderer::Create(FrameRendererOptions{}, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  World world;
  world.AddSystem<Input>(kWidth, kHeight);
  RegisterGame(world);
  // The level stored before the scene opens, as a player's is: the scene's own start sets the
  // water's mode from it.
  SecurePrefs::SetInt(world, pref_keys::kQuality.name, level);
  world.scenes().LoadScene(scene);
  for (int i = 0; i < kSettleFrames; ++i) world.Step(World::kDefaultFrameTime);
  QualitySettings::Of(world).SetQualityLevel(level);
  // The menu has no ship of the player's to fire.
  GameObject* mine = GameData::Of(world).MY_SHIP;
  HUDController* hud = mine != nullptr ? mine->GetComponent<HUDController>() : nullptr;

  std::vector<double> frame_ms;
  const double cpu_start = ProcessCpuMs();
  double meshes = 0, particles = 0, lines = 0, triangles = 0, mirrors = 0;
  int frame = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    window->PollEvents();
    if (hud != nullptr && frame++ % kFramesBetweenShots == 0) hud->ButtonLongRange();
    world.Step(World::kDefaultFrameTime);
    renderer->Render(world, window->framebufferWidth(), window->framebufferHeight());
    glFinish();
    window->SwapBuffers();
    frame_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    const SceneRenderer::Counts& drawn = renderer->sceneCounts();
    meshes += drawn.meshes;
    particles += drawn.particles;
    lines += drawn.lines;
    triangles += drawn.triangles;
    mirrors += drawn.mirrors;
  }
  const double cpu_ms = ProcessCpuMs() - cpu_start;
  std::sort(frame_ms.begin(), frame_ms.end());
  auto at = [&](double share) {
    std::size_t i = static_cast<std::size_t>(share * static_cast<double>(frame_ms.size() - 1));
    return frame_ms[i];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["fps_median"] = 1000.0 / at(0.5);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  state.counters["samples"] = samples;
  const double frames = static_cast<double>(frame_ms.size());
  state.counters["cpu_ms"] = cpu_ms / frames;
  state.counters["meshes"] = meshes / frames;
  state.counters["particles"] = particles / frames;
  state.counters["ribbons"] = lines / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["mirrors"] = mirrors / frames;
}
void Levels(benchmark::internal::Benchmark* b) {
  b->ArgName("quality")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(600);
}
BENCHMARK_CAPTURE(BM_Frame, Sandbox, "Sandbox")->Apply(Levels);
BENCHMARK_CAPTURE(BM_Frame, MainMenu, "MainMenu")->Apply(Levels);
BENCHMARK_CAPTURE(BM_Frame, BattleMap1, "BattleMap 1")->Apply(Levels);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();

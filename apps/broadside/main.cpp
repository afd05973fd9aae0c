/*
 * Starts the game client from its command line and hands the World to a windowed or a headless
 * run. The order matters: arguments are checked first, then the World gets its services and
 * settings, then the game is registered and the scene loaded, and only then are the scripted
 * helpers added to it. A window that cannot be opened falls back to the headless run at the end,
 * unless a screenshot was asked for. A wrong command line or scene name exits with 2.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/broadside/battle_leave.h"
#include "apps/broadside/client_settings.h"
#include "apps/broadside/command_line.h"
#include "apps/broadside/headless_run.h"
#include "apps/broadside/level_screenshot_script.h"
#include "apps/broadside/menu_presses.h"
#include "apps/broadside/menu_screenshot_script.h"
#include "apps/broadside/run_seed.h"
#include "apps/broadside/screenshot_script.h"
#include "apps/broadside/stop_signals.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/preferences.h"
#include "game/ai/autopilot.h"
#include "game/core/state_digest.h"
#include "game/online/chat_line_on_join.h"
#include "platform/http/beast_http_transport.h"
#include "platform/prefs/file_preference_backend.h"
#include "scenes/scene_catalog.h"
#ifdef BROADSIDE_WINDOW
#include "apps/broadside/windowed_run.h"
#include "platform/window/desktop_device.h"
#endif

// The game client: in a window with sound when a display is there, else headless on simulated
// time at 60 frames a second; either way the World's log is printed. SIGINT and SIGTERM end the
// run after the current frame, the same way as its limits do.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bs::ParsedCommandLine parsed = bs::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "broadside: " << parsed.error << "\n" << bs::CommandLineUsage();
    return 2;
  }
  // A copy, because a build without window support switches it to headless below.
  bs::CommandLine options = *parsed.options;
  if (options.help) {
    std::cout << bs::CommandLineUsage();
    return 0;
  }
#ifndef BROADSIDE_WINDOW
  if (!options.headless) {
    std::cout << "broadside: this build has no window support; running headless\n";
    options.headless = true;
  }
#endif

  // Comes ahead of the setup and the scene load, so that these are covered as well as the frames.
  bs::StopSignals::Install();

  // Kept by name because the headless start line prints it; given back with --seed, it starts the
  // World from the same random numbers.
  const std::uint64_t seed = bs::RunSeed(options.seed);
  bs::World world(seed);
  world.log().SetEcho(&std::cout);
  bs::ApplyClientSettings(world, std::make_unique<bs::BeastHttpTransport>());
  bs::AutopilotSetting::Of(world).on = options.autopilot;
  bs::ChatLineOnJoin::Of(world).line = options.chat;
  // Headless runs keep their preferences in memory unless a folder is given.
  if (!options.prefs.empty() || !options.headless) {
    std::filesystem::path folder = options.prefs.empty()
                                       ? bs::FilePreferenceBackend::DefaultFolder()
                                       : std::filesystem::path(options.prefs);
    world.AddSystem<bs::Preferences>(std::make_unique<bs::FilePreferenceBackend>(folder),
                                     world.log());
  }
#ifdef BROADSIDE_WINDOW
  // Headless runs keep the logging device, which never starts a program.
  if (!options.headless) {
    bs::DesktopDeviceOptions device;
    device.open_urls = options.open_urls;
    bs::Device::Install(world, std::make_unique<bs::DesktopDevice>(world.log(), device));
  }
#endif
  if (options.state_digest) world.AddSystem<bs::StateDigest>();
  bs::RegisterGame(world);
  // The parser takes any scene name that is not empty, so a wrong one first shows here, and the
  // known names are listed.
  if (!world.scenes().LoadScene(options.scene)) {
    std::cerr << "broadside: scenes are:";
    for (const std::string& name : world.scenes().sceneNames()) std::cerr << " \"" << name << '"';
    std::cerr << "\n";
    return 2;
  }
  if (!options.menu_presses.empty()) bs::MenuPresses::Add(world, options.menu_presses);
  if (options.leave_after_gold) {
    bs::BattleLeave::Add(world, static_cast<float>(*options.leave_after_gold));
  }
  // Without a script none of the three branches adds anything. The last one reads its kind
  // unchecked, since ParseCommandLine lets through only names that one of the three classes knows,
  // and the first two have been ruled out by then.
  if (auto menu_kind = bs::MenuScreenshotScript::KindNamed(options.script)) {
    bs::MenuScreenshotScript::Add(world, *menu_kind);
  } else if (auto level_kind = bs::LevelScreenshotScript::KindNamed(options.script)) {
    bs::LevelScreenshotScript::Add(world, *level_kind);
  } else if (!options.script.empty()) {
    bs::ScreenshotScript::Add(world, *bs::ScreenshotScript::KindNamed(options.script));
  }
#ifdef BROADSIDE_WINDOW
  if (!options.headless) {
    std::string error;
    // An exit code means that the windowed run took place and is over. Without one, error tells
    // why there was no window, and the run goes on below with the same World and the scene already
    // loaded.
    if (std::optional<int> exit_code = bs::RunWindowed(world, options, error)) return *exit_code;
    if (!options.screenshot.empty()) {
      std::cerr << "broadside: " << error << "; no screenshot without a window\n";
      return 1;
    }
    std::cout << "broadside: " << error << "; running headless\n";
    bs::Device::Install(world, nullptr);
  }
#endif
  // The flush brings this line out before the run begins, even when the output goes to a file or a
  // pipe. After a failed window without --frames or --seconds, the count is the default 600, which
  // is 10 seconds.
  std::cout << "broadside: running \"" << options.scene << "\" headless for " << options.frames
            << " frames with seed " << seed << "\n"
            << std::flush;
  return bs::RunHeadless(world, options);
}

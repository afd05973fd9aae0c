#include <iostream>
#include <string>
#include <vector>

#include "apps/broadside/command_line.h"
#include "engine/core/world.h"
#include "scenes/scene_catalog.h"

// The game client. This build has no window yet: it steps the World on simulated time at 60
// frames a second and prints the World's log.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bs::ParsedCommandLine parsed = bs::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "broadside: " << parsed.error << "\n" << bs::CommandLineUsage();
    return 2;
  }
  const bs::CommandLine& options = *parsed.options;
  if (options.help) {
    std::cout << bs::CommandLineUsage();
    return 0;
  }
  if (!options.headless) {
    std::cout << "broadside: this build has no window support; running headless\n";
  }

  bs::World world(options.seed);
  world.log().SetEcho(&std::cout);
  bs::RegisterGame(world);
  if (!world.scenes().LoadScene(options.scene)) {
    std::cerr << "broadside: scenes are:";
    for (const std::string& name : world.scenes().sceneNames()) std::cerr << " \"" << name << '"';
    std::cerr << "\n";
    return 2;
  }
  for (std::int64_t frame = 0; frame < options.frames && !world.quitRequested(); ++frame) {
    world.Step(bs::World::kDefaultFrameTime);
  }
  world.ApplicationQuit();
  return 0;
}

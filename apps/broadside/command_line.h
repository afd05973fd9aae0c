#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bs {

// What the broadside program was asked to do.
struct CommandLine {
  bool headless = false;
  bool help = false;
  std::string scene = "MainMenu";
  // Frames of 1/60 s to run; from --frames, or --seconds times 60.
  std::int64_t frames = 600;
  // The World's random numbers start from this seed; without --seed a played game draws one from
  // the system's entropy, so that no two clients sail alike.
  std::optional<std::uint64_t> seed;
  // Windowed runs go on until the window is closed unless --frames or --seconds limits them
  // (seconds of real time there).
  bool frames_given = false;
  std::optional<double> seconds;
  // The last frame is saved here as a PNG (windowed runs).
  std::string screenshot;
  int window_width = 1280;
  int window_height = 720;
  bool fullscreen = false;
  // A scripted moment of the sandbox battle that ends the run (aim, broadside, explosion);
  // empty: the player plays.
  std::string script;
  // The folder of the preference file; empty: the default folder for windowed runs and a
  // store in memory for headless ones.
  std::string prefs;
  // Open the game's links in the system browser; off, they are only logged.
  bool open_urls = false;
  // Print a fingerprint of the battle's state over the whole run when it ends.
  bool state_digest = false;
  // An AI captain sails and fights the player's own ship.
  bool autopilot = false;
  // A chat line sent once on first entering an online battle room; empty: none.
  std::string chat;
  // Buttons of the run's first main menu tapped in turn, by widget name (--menu-press, given
  // once per button).
  std::vector<std::string> menu_presses;
  // Every battle is left through its leave button and YES this many seconds after the captain's
  // first gold in it (--leave-after-gold); none: the captain stays.
  std::optional<double> leave_after_gold;
};

// The options, or an error text for the first one that is wrong.
struct ParsedCommandLine {
  std::optional<CommandLine> options;
  std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();

}  // namespace bs

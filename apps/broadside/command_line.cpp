/*
 * Turns the program's arguments into either a filled CommandLine or one error text.
 * ParseCommandLine walks the arguments once, and small strict parsers check numbers, window sizes
 * and seconds; the first bad option ends the walk. Rules that join two options, such as the scene
 * a script starts in or what a headless run cannot do, wait until every argument is read, so the
 * order of the options does not matter to them. Nothing here prints or exits: that is left to the
 * caller.
 */
#include "apps/broadside/command_line.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "apps/broadside/level_screenshot_script.h"
#include "apps/broadside/menu_screenshot_script.h"
#include "apps/broadside/screenshot_script.h"

namespace bs {
namespace {

constexpr double kFramesPerSecond = 60.0;
// A day of simulated time: more is surely a typing error.
constexpr double kMaxSeconds = 86400.0;
constexpr int kMinWindowSide = 16;
constexpr int kMaxWindowSide = 16384;

// Accepts the text only when all of it is a number that fits T: for "12x" the parser stops at the
// x, ptr falls short of end and the result is false. std::from_chars takes no leading space or
// plus sign, and a minus only for signed types, so a negative seed is refused here. After a false
// result out may still have been written.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while in "1280x720x2" the height text
// is "720x2" and fails. The sizes are written before the range check, which is harmless as long as
// the caller drops them on false.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width >= kMinWindowSide && height >= kMinWindowSide && width <= kMaxWindowSide &&
         height <= kMaxWindowSide;
}

bool ParseSeconds(const std::string& text, double& out) {
  std::size_t used = 0;
  // std::stod throws both for text that is no number and for one out of range; either is simply a
  // wrong value here.
  try {
    out = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  // The count of characters used refuses trailing text: "10s" uses 2 of 3. std::stod also reads
  // "inf" and "nan", which is why the value must be finite as well.
  return used == text.size() && std::isfinite(out) && out >= 0.0 && out <= kMaxSeconds;
}

}  // namespace

// The defaults and limits in this text are written by hand. The 10 seconds stand for the 600
// frames in CommandLine and 1280x720 for its window size, so a change there needs one here.
const char* CommandLineUsage() {
  return "usage: broadside [--headless] [--scene NAME] [--seconds S | --frames N] [--seed N]\n"
         "                 [--window WxH] [--fullscreen] [--screenshot FILE.png] [--prefs DIR]\n"
         "                 [--script NAME] [--open-urls] [--state-digest] [--autopilot]\n"
         "                 [--chat TEXT] [--menu-press NAME]... [--leave-after-gold S]\n"
         "  --headless        run without a window on simulated time\n"
         "  --scene NAME      scene to load first (default MainMenu)\n"
         "  --seconds S       seconds to run: simulated at 60 frames a second when headless\n"
         "                    (default 10), real time in the window (default: until closed)\n"
         "  --frames N        frames to run instead\n"
         "  --seed N          seed of the World's random numbers (default: drawn afresh)\n"
         "  --window WxH      size of the window (default 1280x720)\n"
         "  --fullscreen      fill the screen\n"
         "  --screenshot FILE save the last frame drawn as a PNG\n"
         "  --prefs DIR       folder of the preference file\n"
         "  --script NAME     play a scripted moment and end the run (for screenshots): of the\n"
         "                    Sandbox battle (the scene unless --scene is given) aim,\n"
         "                    broadside, explosion, sinking-blast, sinking-wreckage or\n"
         "                    sinking-under; of the main menu controls, rewarded-video,\n"
         "                    shipyard, upgrades or gun-shop; of an online battle chat-open;\n"
         "                    of the team battle team-battle or team-results; of the campaign\n"
         "                    level (\"BattleMap 1\") level-creatures or level-complete\n"
         "  --open-urls       open the game's links in the system browser (default: only log\n"
         "                    them; needs the window)\n"
         "  --state-digest    at the end, print a fingerprint of every ship's pose and health\n"
         "                    and every ball in flight over the whole run\n"
         "  --autopilot       an AI captain sails and fights the player's own ship\n"
         "  --chat TEXT       send this chat line once, on first entering a battle room\n"
         "  --menu-press NAME tap the main menu's button of that name (ClickBattle,\n"
         "                    ClickStartBattle, ...) on the run's first menu; given again,\n"
         "                    the buttons are tapped in turn\n"
         "  --leave-after-gold S\n"
         "                    leave every battle S seconds after the captain's first gold in\n"
         "                    it, through its leave button and YES\n";
}

// A repeated option overrides its earlier value, except --menu-press, which adds to a list. On an
// error the options are empty, and whatever was read before it is dropped.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine options;
  bool have_seconds = false;
  bool have_frames = false;
  bool have_scene = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves i onto it, so that the loop's own step then
    // passes over it. It is taken whatever it looks like, so a chat line may begin with dashes.
    // False means that the option was the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      // Only noted: the walk goes on, so a wrong option elsewhere on the line still gives its
      // error instead of the help.
      options.help = true;
    } else if (arg == "--scene") {
      if (!value(text) || text.empty()) return {std::nullopt, "--scene needs a scene name"};
      options.scene = text;
      have_scene = true;
    } else if (arg == "--seconds") {
      double seconds = 0.0;
      if (!value(text) || !ParseSeconds(text, seconds)) {
        return {std::nullopt, "--seconds needs a number of seconds from 0 to 86400"};
      }
      // Both forms are kept, since a headless run counts frames and a windowed one real seconds.
      // Rounding goes to the nearest frame: 2.51 s is 150.6 frames and becomes 151.
      options.frames = static_cast<std::int64_t>(std::nearbyint(seconds * kFramesPerSecond));
      options.seconds = seconds;
      have_seconds = true;
    } else if (arg == "--frames") {
      std::int64_t frames = 0;
      // The limit is the same day as for --seconds: 86400 times 60 is 5184000, the number spelled
      // out in the error text.
      if (!value(text) || !ParseNumber(text, frames) || frames < 0 ||
          frames > static_cast<std::int64_t>(kMaxSeconds * kFramesPerSecond)) {
        return {std::nullopt, "--frames needs a whole number of frames from 0 to 5184000"};
      }
      options.frames = frames;
      options.frames_given = true;
      have_frames = true;
    } else if (arg == "--seed") {
      std::uint64_t seed = 0;
      if (!value(text) || !ParseNumber(text, seed)) {
        return {std::nullopt, "--seed needs a whole non-negative number"};
      }
      options.seed = seed;
    } else if (arg == "--window") {
      if (!value(text) || !ParseWindowSize(text, options.window_width, options.window_height)) {
        return {std::nullopt, "--window needs a size WxH from 16x16 to 16384x16384"};
      }
    } else if (arg == "--open-urls") {
      options.open_urls = true;
    } else if (arg == "--state-digest") {
      options.state_digest = true;
    } else if (arg == "--autopilot") {
      options.autopilot = true;
    } else if (arg == "--chat") {
      if (!value(text) || text.empty()) return {std::nullopt, "--chat needs a line of text"};
      options.chat = text;
    } else if (arg == "--menu-press") {
      if (!value(text) || text.empty()) return {std::nullopt, "--menu-press needs a button name"};
      options.menu_presses.push_back(text);
    } else if (arg == "--leave-after-gold") {
      double seconds = 0.0;
      if (!value(text) || !ParseSeconds(text, seconds)) {
        return {std::nullopt, "--leave-after-gold needs a number of seconds from 0 to 86400"};
      }
      options.leave_after_gold = seconds;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--screenshot") {
      if (!value(text) || text.empty()) return {std::nullopt, "--screenshot needs a file name"};
      options.screenshot = text;
    } else if (arg == "--prefs") {
      if (!value(text) || text.empty()) return {std::nullopt, "--prefs needs a folder"};
      options.prefs = text;
    } else if (arg == "--script") {
      // A name is good when one of the three script classes knows it; main relies on this check
      // when it picks the class to add.
      if (!value(text) ||
          (!ScreenshotScript::KindNamed(text) && !MenuScreenshotScript::KindNamed(text) &&
           !LevelScreenshotScript::KindNamed(text))) {
        return {std::nullopt, std::string("--script needs one of: ") + ScreenshotScript::Names() +
                                  ", " + MenuScreenshotScript::Names() + ", " +
                                  LevelScreenshotScript::Names()};
      }
      options.script = text;
    } else {
      return {std::nullopt, "unknown option " + arg};
    }
  }
  // Each scripted moment belongs to its scene.
  if (!options.script.empty() && !have_scene) {
    if (MenuScreenshotScript::KindNamed(options.script)) {
      options.scene = "MainMenu";
    } else if (LevelScreenshotScript::KindNamed(options.script)) {
      options.scene = "BattleMap 1";
    } else {
      options.scene = "Sandbox";
    }
  }
  // Both options write the same frame count, so the later one would silently replace the other.
  if (have_seconds && have_frames) return {std::nullopt, "give --seconds or --frames, not both"};
  if (options.headless && !options.screenshot.empty()) {
    return {std::nullopt, "--screenshot needs the window: leave out --headless"};
  }
  if (options.headless && options.open_urls) {
    return {std::nullopt, "--open-urls needs the window: leave out --headless"};
  }
  return {options, ""};
}

}  // namespace bs

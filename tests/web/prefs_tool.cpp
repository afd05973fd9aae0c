// Both sides of the browser tests' preference checks, built natively and for the page alike, so
// the same game code scrambles on the desktop's cipher and on the browser's:
//   broadside_web_prefs_tool write DIR DEVICE_ID KEY=VALUE...   scrambled values into a folder
//   broadside_web_prefs_tool read DIR KEY...                    KEY=VALUE, one a line
//   broadside_web_prefs_tool scramble DEVICE_ID TEXT...         for each text its key digest, its
//                                                               stored form on that device and
//                                                               what that reads back as
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "game/data/crypt.h"
#include "game/data/secure_prefs.h"
#include "platform/prefs/file_preference_backend.h"

namespace {

int Usage() {
  std::cerr << "usage: broadside_web_prefs_tool write DIR DEVICE_ID KEY=VALUE...\n"
               "       broadside_web_prefs_tool read DIR KEY...\n"
               "       broadside_web_prefs_tool scramble DEVICE_ID TEXT...\n";
  return 2;
}

int Scramble(const std::string& device, const std::vector<std::string>& texts) {
  bs::World world;
  world.AddSystem<bs::Preferences>(std::make_unique<bs::MemoryPreferenceBackend>(device),
                                   world.log());
  for (const std::string& text : texts) {
    const std::optional<std::string> stored = bs::SecurePrefs::zamuljaj(world, text);
    const std::optional<std::string> back =
        stored ? bs::SecurePrefs::odmuljaj(world, *stored) : std::nullopt;
    std::cout << text << " md5=" << bs::Crypt::GenerateMD5(text)
              << " stored=" << stored.value_or("(none)") << " back=" << back.value_or("(none)")
              << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "scramble") {
    return Scramble(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (args.size() < 2 || (args[0] != "write" && args[0] != "read")) return Usage();
  const std::filesystem::path folder = args[1];
  std::size_t first_key = 2;
  if (args[0] == "write") {
    if (args.size() < 3) return Usage();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / bs::FilePreferenceBackend::kDeviceIdFileName) << args[2] << "\n";
    first_key = 3;
  }
  bs::World world;
  world.log().SetEcho(&std::cerr);
  world.AddSystem<bs::Preferences>(std::make_unique<bs::FilePreferenceBackend>(folder),
                                   world.log());
  for (std::size_t i = first_key; i < args.size(); ++i) {
    if (args[0] == "write") {
      const std::size_t equals = args[i].find('=');
      if (equals == std::string::npos) return Usage();
      bs::SecurePrefs::SetString(world, args[i].substr(0, equals), args[i].substr(equals + 1));
    } else {
      std::cout << args[i] << '=' << bs::SecurePrefs::GetString(world, args[i], "(none)") << "\n";
    }
  }
  return 0;
}

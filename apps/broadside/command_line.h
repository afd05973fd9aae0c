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
  std::string scene = "Sandbox";
  // Frames of 1/60 s to run; from --frames, or --seconds times 60.
  std::int64_t frames = 600;
  std::uint64_t seed = 0x853c49e6748fea9bULL;
};

// The options, or an error text for the first one that is wrong.
struct ParsedCommandLine {
  std::optional<CommandLine> options;
  std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();

}  // namespace bs

/*
 * Plain substring searches over a client's printed lines, so a caller's text must match the log's
 * wording exactly.
 */
#include "tests/process/client/log_lines.h"

#include <cstdlib>

namespace bs {

int NumberAfter(const std::string& line, const std::string& text) {
  const std::size_t at = line.find(text);
  if (at == std::string::npos) return -1;
  // atoi stops at the first non-digit: "joined; 9 ships" gives 9, and text without a number gives
  // 0, not -1.
  return std::atoi(line.c_str() + at + text.size());
}

std::vector<std::string> LinesAfter(ClientProcess& client, const std::string& after,
                                    const std::string& text) {
  std::vector<std::string> found;
  bool started = after.empty();
  for (const std::string& line : client.lines()) {
    started = started || line.find(after) != std::string::npos;
    if (started && line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace bs

/*
 * Appends lines stamped with the current frame and drops the oldest beyond the capacity, so
 * searches and counts cover only the kept lines.
 */
#include "engine/log/log.h"

#include <ostream>

namespace bs {

void Log::Write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text), frame_});
  while (lines_.size() > capacity_) lines_.pop_front();
  // Flushing each line lets it reach the stream even if the program stops right afterwards.
  if (echo_ != nullptr) *echo_ << Format(lines_.back()) << '\n' << std::flush;
}

bool Log::Contains(std::string_view text) const {
  for (const LogLine& line : lines_) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

std::size_t Log::Count(LogLevel level) const {
  std::size_t n = 0;
  for (const LogLine& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

void Log::SetCapacity(std::size_t capacity) {
  // At least one line must stay, because Write reads back the line it just added after trimming.
  capacity_ = capacity == 0 ? 1 : capacity;
  while (lines_.size() > capacity_) lines_.pop_front();
}

std::string Log::Format(const LogLine& line) {
  switch (line.level) {
    case LogLevel::kWarning:
      return "warning: " + line.text;
    case LogLevel::kError:
      return "error: " + line.text;
    case LogLevel::kInfo:
      break;
  }
  return line.text;
}

}  // namespace bs

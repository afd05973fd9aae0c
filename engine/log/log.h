#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>

namespace bs {

enum class LogLevel { kInfo, kWarning, kError };

struct LogLine {
  LogLevel level = LogLevel::kInfo;
  std::string text;
  std::int64_t frame = 0;  // the World's frame count when written
};

// The World's log: plain lines that tests read back and the app can echo to a stream.
// Keeps the most recent lines only, so a long-running World does not grow without bound.
class Log {
 public:
  static constexpr std::size_t kDefaultCapacity = 10000;

  void Info(std::string_view text) { Write(LogLevel::kInfo, text); }
  void Warn(std::string_view text) { Write(LogLevel::kWarning, text); }
  void Error(std::string_view text) { Write(LogLevel::kError, text); }
  void Write(LogLevel level, std::string_view text);

  const std::deque<LogLine>& lines() const { return lines_; }
  // Whether any kept line contains the text.
  bool Contains(std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

  // Every new line is also written to the stream ("warning: ..." / "error: ..." prefixes);
  // nullptr stops echoing.
  void SetEcho(std::ostream* stream) { echo_ = stream; }
  void SetCapacity(std::size_t capacity);
  void SetFrame(std::int64_t frame) { frame_ = frame; }

  static std::string Format(const LogLine& line);

 private:
  std::deque<LogLine> lines_;
  std::size_t capacity_ = kDefaultCapacity;
  std::ostream* echo_ = nullptr;
  std::int64_t frame_ = 0;
};

}  // namespace bs

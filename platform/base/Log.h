#pragma once
// Diagnostics at info, warning and error level. Lines go to stderr (at or above the chosen
// level) and to the log file in the data folder once one is set; tests capture them with
// LogCapture. Every line is written with its control characters escaped (escapeControls), so
// one message is always one line. The log is a process resource like stderr itself, so it is
// reached statically.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void write(LogLevel level, std::string_view text);
void setStderrLevel(LogLevel level);
// The size at which the log file is rotated: it becomes FILE.1 (replacing an older one) and a
// new FILE starts, so the two together stay within twice this size.
inline constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
// Appends to FILE from now on (created if missing), rotating it at MAXBYTES; an empty path
// closes the file.
void setFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kMaxFileBytes);
// Parses "info", "warning", "error" or "off"; false when the text is none of them.
bool parseLevel(std::string_view text, LogLevel& out);
}  // namespace log

inline void logInfo(std::string_view text) { log::write(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { log::write(LogLevel::Warning, text); }
inline void logError(std::string_view text) { log::write(LogLevel::Error, text); }

// TEXT with its control characters written out ("\\n", "\\r", "\\t", "\\0", "\\x1b", ...), so
// that text from outside the game (a fetched body, a settings or script line) shown in the log
// or the runner's output stays on its one line, cannot forge another and loses nothing (a NUL
// is shown, not cut).
std::string escapeControls(std::string_view text);

// Builds a string from its arguments with operator<< (GCC 12 has no <format>).
template <class... A>
std::string cat(const A&... a) {
    std::ostringstream out;
    (out << ... << a);
    return out.str();
}

// Records the lines written while it lives (nested captures all see the lines), at most
// MAXLINES of them: past that the oldest quarter is dropped at a time, so a long run keeps its
// recent lines in bounded memory. A capture of 0 lines records nothing.
class LogCapture {
public:
  explicit LogCapture(std::size_t maxLines = std::numeric_limits<std::size_t>::max());
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view substring) const;
  // Lines dropped to stay within the bound.
  std::size_t dropped() const { return dropped_; }
  void clear() {
      lines_.clear();
      dropped_ = 0;
  }

private:
    friend void log::write(LogLevel, std::string_view);
    void record(LogLevel level, std::string_view text);
    std::vector<LogLine> lines_;
    std::size_t maxLines_;
    std::size_t dropped_ = 0;
};

}  // namespace sd

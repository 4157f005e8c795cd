#pragma once
// Diagnostics at info, warning and error level. Lines go to stderr (at or above the chosen
// level) and to the log file in the data folder once one is set; tests capture them with
// LogCapture. The log is a process resource like stderr itself, so it is reached statically.
#include <filesystem>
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
// Appends to FILE from now on (created if missing); an empty path closes the file.
void setFile(const std::filesystem::path& file);
// Parses "info", "warning", "error" or "off"; false when the text is none of them.
bool parseLevel(std::string_view text, LogLevel& out);
}  // namespace log

inline void logInfo(std::string_view text) { log::write(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { log::write(LogLevel::Warning, text); }
inline void logError(std::string_view text) { log::write(LogLevel::Error, text); }

// Builds a string from its arguments with operator<< (GCC 12 has no <format>).
template <class... A>
std::string cat(const A&... a) {
    std::ostringstream out;
    (out << ... << a);
    return out.str();
}

// Records every line written while it lives (nested captures all see the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view substring) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace sd

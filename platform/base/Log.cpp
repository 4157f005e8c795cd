/*
 * Sends a message along one path: control characters are escaped, the live captures get a copy,
 * stderr gets it when the level is high enough, and an open log file gets it with a timestamp. The
 * settings, the file and the list of captures share one static state, which the setters change and
 * captures join and leave as they are built and destroyed. The byte count kept beside the file
 * decides when to rotate, so it has to follow each write, reopening and change of file.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace sd {
namespace {

struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    std::ofstream file;
    std::filesystem::path filePath;
    std::uintmax_t fileBytes = 0;  // what the open file holds
    std::uintmax_t maxFileBytes = log::kMaxFileBytes;
    // Not owned: a capture adds itself when built and takes itself out when destroyed.
    std::vector<LogCapture*> captures;
};

// Moves the full log to FILE.1 and starts an empty one. When the rename fails (a read-only
// folder), the file is reopened truncated rather than left to grow.
void rotate(LogState& s) {
    // Closed before the rename, so buffered text goes out under the old name and the reopened
    // stream starts afresh.
    s.file.close();
    std::error_code ec;
    std::filesystem::path old = s.filePath;
    old += ".1";
    // With the error code overload a failed rename does not throw. The code goes unread because
    // truncating on reopen suits both outcomes.
    std::filesystem::rename(s.filePath, old, ec);
    s.file.open(s.filePath, std::ios::trunc);
    s.fileBytes = 0;
}

// Built on first use, so a static object elsewhere can log before main() starts.
LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            break;
    }
    return "off";
}

}  // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default: {
                // The longest result is four characters and the terminator, as when 0x7F becomes
                // \x7f.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            }
        }
    }
    return out;
}

void log::write(LogLevel level, std::string_view raw) {
    auto& s = state();
    const bool clean = std::none_of(raw.begin(), raw.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F;
    });
    // Must outlive the view below, which points into it when something was escaped; a message
    // without control characters is viewed in place.
    const std::string escaped = clean ? std::string() : escapeControls(raw);
    const std::string_view text = clean ? raw : std::string_view(escaped);
    // Captures see messages of all levels, whatever stderr is set to show.
    for (LogCapture* c : s.captures) c->record(level, text);
    // The second test stops a message written at level Off itself, which would pass the first.
    if (level >= s.stderrLevel && s.stderrLevel != LogLevel::Off) {
        std::cerr << '[' << levelName(level) << "] " << text << '\n';
    }
    if (s.file.is_open()) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        const std::string line = cat(stamp, " [", levelName(level), "] ", text, '\n');
        // With a limit of 100 bytes and 90 in the file, a 20-byte line rotates first and the count
        // becomes 20. An empty file is not rotated, so a line longer than the limit is still
        // written whole.
        if (s.fileBytes > 0 && s.fileBytes + line.size() > s.maxFileBytes) rotate(s);
        s.file << line;
        s.file.flush();
        s.fileBytes += line.size();
    }
}

void log::setStderrLevel(LogLevel level) { state().stderrLevel = level; }

void log::setFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    auto& s = state();
    if (s.file.is_open()) s.file.close();
    s.filePath = file;
    s.maxFileBytes = maxBytes;
    s.fileBytes = 0;
    if (file.empty()) return;
    s.file.open(file, std::ios::app);
    std::error_code ec;
    // Appending keeps the earlier content, so it counts towards the limit. On failure file_size
    // returns the largest possible value, which must not reach the count.
    auto size = std::filesystem::file_size(file, ec);
    if (!ec) s.fileBytes = size;
}

// The match is exact and case-sensitive, and OUT is left alone when it fails.
bool log::parseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> names[] = {
        {"info", LogLevel::Info},
        {"warning", LogLevel::Warning},
        {"error", LogLevel::Error},
        {"off", LogLevel::Off}};
    for (auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

LogCapture::LogCapture(std::size_t maxLines) : maxLines_(maxLines) {
    state().captures.push_back(this);
}

void LogCapture::record(LogLevel level, std::string_view text) {
    if (maxLines_ == 0) {
        ++dropped_;
        return;
    }
    if (lines_.size() >= maxLines_) {
        // Dropping a batch spares shifting the whole vector for each new line. At a limit of 100
        // the 101st line drops 25 and leaves 76; at a limit of 3 the quarter rounds to 0, so one
        // line goes.
        const std::size_t drop = std::max<std::size_t>(1, maxLines_ / 4);
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    lines_.push_back({level, std::string(text)});
}

LogCapture::~LogCapture() { std::erase(state().captures, this); }

// Searches the kept lines one at a time in their escaped form: a newline in the message has to be
// looked for as a backslash and an n.
bool LogCapture::contains(std::string_view substring) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(substring) != std::string::npos;
    });
}

}  // namespace sd

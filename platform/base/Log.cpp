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
    std::vector<LogCapture*> captures;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "off";
}

}  // namespace

void log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
    if (level >= s.stderrLevel && s.stderrLevel != LogLevel::Off) {
        std::cerr << '[' << levelName(level) << "] " << text << '\n';
    }
    if (s.file.is_open()) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        s.file << stamp << " [" << levelName(level) << "] " << text << '\n';
        s.file.flush();
    }
}

void log::setStderrLevel(LogLevel level) { state().stderrLevel = level; }

void log::setFile(const std::filesystem::path& file) {
    auto& s = state();
    if (s.file.is_open()) s.file.close();
    if (!file.empty()) s.file.open(file, std::ios::app);
}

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

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(state().captures, this); }

bool LogCapture::contains(std::string_view substring) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(substring) != std::string::npos; });
}

}  // namespace sd

#pragma once
// The analytics service: named events the game reports (validity checks, ad failures, mode
// starts). Each event is kept in memory, so tests and the scenario runner can look for it, and,
// while writing is on, appended as one JSON line to "analytics.jsonl" in the data folder:
//
//     {"time": "2024-05-01 12:00:00", "name": "Valid SDK"}
//
// The time is the local time of the engine's clock. Turning writing off (--no-analytics)
// stops the file only; the in-memory record stays so scripted runs can still check events.
// A file that cannot be written is reported once as a warning and the game goes on. The file
// is rotated as the log is: at its size limit it becomes "analytics.jsonl.1" (replacing an
// older one) and a new file starts, so the two together stay within twice the limit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

class Engine;

class Analytics {
  public:
    struct Event {
        std::string time;  // "YYYY-MM-DD HH:MM:SS", local
        std::string name;
    };

    explicit Analytics(Engine& engine) : engine_(&engine) {}
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Where events are written (DATADIR/analytics.jsonl) and whether they are, rotating the
    // file at MAXBYTES. Until this is called nothing is written.
    void configure(const std::filesystem::path& dataDir, bool enabled,
                   std::uintmax_t maxBytes = kMaxFileBytes);
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
    bool writing() const { return enabled_ && !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }

    void report(std::string_view eventName);

    std::span<const Event> events() const { return events_; }
    // True when an event of exactly NAME was reported.
    bool reported(std::string_view name) const;
    size_t count(std::string_view name) const;
    void clear() { events_.clear(); }
    // The names of the last N events, newest last, for messages ("Valid SDK, Valid Device").
    std::string recentNames(size_t n = 10) const;

    // The JSON line written for one event, without the newline.
    static std::string jsonLine(const Event& e);
    // NAME as the contents of a JSON string: quotes, backslashes and control characters
    // escaped, bytes that are not UTF-8 replaced by U+FFFD.
    static std::string jsonEscape(std::string_view text);

  private:
    Engine* engine_;
    std::filesystem::path file_;
    bool enabled_ = false;
    bool warned_ = false;
    std::uintmax_t fileBytes_ = 0;  // what the file holds
    std::uintmax_t maxFileBytes_ = kMaxFileBytes;
    std::vector<Event> events_;
};

}  // namespace sd

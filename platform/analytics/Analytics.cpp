/*
 * Stamps named events with the engine clock, keeps them in a vector and appends them as JSON lines
 * to a size-limited file. configure() picks the file and measures it once; report() then keeps a
 * running byte count instead of asking the disk for each event. The queries read only the vector,
 * so they answer the same whether or not the file could be written. jsonLine() passes both fields
 * through jsonEscape(), which keeps an event on one line.
 */
#include "platform/analytics/Analytics.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace sd {

void Analytics::configure(const std::filesystem::path& dataDir, bool enabled,
                          std::uintmax_t maxBytes) {
    file_ = dataDir.empty() ? std::filesystem::path{} : dataDir / "analytics.jsonl";
    enabled_ = enabled;
    warned_ = false;
    maxFileBytes_ = maxBytes;
    std::error_code ec;
    // What an earlier run left in the file counts toward the limit; a missing file sets ec and
    // counts as 0.
    fileBytes_ = file_.empty() ? 0 : std::filesystem::file_size(file_, ec);
    if (ec) fileBytes_ = 0;
}

void Analytics::report(std::string_view eventName) {
    Event e{engine_->clock().now().toString(), std::string(eventName)};
    if (writing()) {
        const std::string line = jsonLine(e) + '\n';
        // An empty file is not rotated, so a line longer than the limit is still written. With a
        // limit of 100 and 80 bytes held, a 20-byte line fits and a 21-byte one rotates first.
        if (fileBytes_ > 0 && fileBytes_ + line.size() > maxFileBytes_) {
            // The full file becomes FILE.1; when it cannot be moved it is started over rather
            // than left to grow.
            std::filesystem::path old = file_;
            // += extends the file name itself, where /= would add a directory level.
            old += ".1";
            std::error_code ec;
            std::filesystem::rename(file_, old, ec);
            if (ec) std::ofstream(file_, std::ios::trunc | std::ios::binary);
            fileBytes_ = 0;
        }
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        if (out && out << line) fileBytes_ += line.size();
        // One warning per configure() call, which resets the flag; later events still retry the
        // file.
        if (!out && !warned_) {
            warned_ = true;
            logWarning(cat("analytics: cannot write \"", file_.string(),
                           "\"; events are kept in memory only"));
        }
    }
    // Moved last because jsonLine() above still needs both strings.
    events_.push_back(std::move(e));
}

bool Analytics::reported(std::string_view name) const { return count(name) > 0; }

size_t Analytics::count(std::string_view name) const {
    return static_cast<size_t>(std::count_if(events_.begin(), events_.end(),
                                             [&](const Event& e) { return e.name == name; }));
}

std::string Analytics::recentNames(size_t n) const {
    std::string out;
    // With 12 events and n = 10 this starts at index 2; the comparison keeps the unsigned
    // subtraction from wrapping.
    const size_t first = events_.size() > n ? events_.size() - n : 0;
    for (size_t i = first; i < events_.size(); ++i) {
        if (!out.empty()) out += ", ";
        out += events_[i].name;
    }
    return out.empty() ? "no events" : out;
}

std::string Analytics::jsonLine(const Event& e) {
    return cat("{\"time\": \"", jsonEscape(e.time), "\", \"name\": \"", jsonEscape(e.name), "\"}");
}

namespace {

// Length of the well-formed UTF-8 sequence starting at S[I], or 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // E0 with a second byte below A0, like F0 below 90, would be an overlong form.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        // Stops at U+10FFFF, the last code point.
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would otherwise run past the end of a truncated
    // sequence.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::string Analytics::jsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const size_t n = utf8Length(text, i);
        if (n == 0) {
            // Skips one byte only, so a valid character right after a bad byte survives; a cut-off
            // E2 82 yields two replacements.
            out += "\\ufffd";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace sd

/*
 * Turns an author time into medal targets, grades runs against them and keeps the best time and
 * medal in the preferences. A record id carries the keys and targets, so built-in levels and
 * player tracks go through the same read and record code. Recording reads the saved record first,
 * then writes only the values the run improves.
 */
#include "play/StuntMedals.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"
#include "state/StoredIndex.h"

namespace tk {

namespace {

// AUTHOR x NUM / DEN, rounded up to the next 100 ms.
int target(int author, int num, int den) {
    // Widened to long long so the product cannot overflow int. Both divisions round up: 28960 x 11
    // / 10 gives 31856, which becomes 31900.
    const long long t = (static_cast<long long>(author) * num + den - 1) / den;
    return static_cast<int>((t + 99) / 100 * 100);
}

}  // namespace

MedalTimes medalTimesFor(int authorMs) {
    return {authorMs, target(authorMs, 11, 10), target(authorMs, 5, 4), target(authorMs, 3, 2)};
}

std::optional<MedalTimes> stuntMedalTimes(int level) {
    const std::span<const int> times = stuntAuthorTimesMs();
    if (level < 0 || static_cast<size_t>(level) >= times.size() ||
        times[static_cast<size_t>(level)] <= 0)
        return std::nullopt;
    return medalTimesFor(times[static_cast<size_t>(level)]);
}

Medal medalFor(const MedalTimes& t, int ms) {
    // Zero stands for never finished; without this test it would fall inside the author time and
    // win the top medal.
    if (ms <= 0) return Medal::None;
    // Tested from the tightest target outward, so the first match is the best medal earned.
    if (ms <= t.author) return Medal::Author;
    if (ms <= t.gold) return Medal::Gold;
    if (ms <= t.silver) return Medal::Silver;
    if (ms <= t.bronze) return Medal::Bronze;
    return Medal::None;
}

const char* medalName(Medal medal) {
    switch (medal) {
        case Medal::Author:
            return "Author";
        case Medal::Gold:
            return "Gold";
        case Medal::Silver:
            return "Silver";
        case Medal::Bronze:
            return "Bronze";
        case Medal::None:
            break;
    }
    return "";
}

std::string formatRunTime(int ms) {
    char buf[32];
    // Hundredths are cut, not rounded: 28969 ms reads "28.96 s".
    std::snprintf(buf, sizeof buf, "%d.%02d s", ms / 1000, ms % 1000 / 10);
    return buf;
}

std::string describeTargets(const MedalTimes& t) {
    return sd::cat("Author ", formatRunTime(t.author), "\nGold ", formatRunTime(t.gold),
                   "\nSilver ", formatRunTime(t.silver), "\nBronze ", formatRunTime(t.bronze));
}

std::string bestTimeKey(int level) { return prefKey("StuntBestTime", level + 1); }
std::string medalKey(int level) { return prefKey("StuntMedal", level + 1); }

StuntRecordId stuntRecordId(int level) {
    char stem[24];
    std::snprintf(stem, sizeof stem, "stunt-%02d", level + 1);
    return {bestTimeKey(level), medalKey(level), stuntMedalTimes(level), stem};
}

StuntRecordId trackRecordId(const std::string& contentKey, int authorMs) {
    std::optional<MedalTimes> times;
    // An author time of zero or less, or above the hour limit, gives no targets; the track then
    // keeps a best time but earns no medals.
    if (authorMs > 0 && authorMs <= kMaxStuntTimeMs) times = medalTimesFor(authorMs);
    return {"TrackBestTime" + contentKey, "TrackMedal" + contentKey, times, "track-" + contentKey};
}

StuntRecord readStuntRecord(sd::PreferenceStore& prefs, int level) {
    return readStuntRecord(prefs, stuntRecordId(level));
}

StuntRecord readStuntRecord(sd::PreferenceStore& prefs, const StuntRecordId& id) {
    StuntRecord r;
    // Read before the medal, whose fallback is worked out from this time.
    r.bestMs = checkedStoredIndex(prefs, id.bestTimeKey, 0, kMaxStuntTimeMs, 0, "StuntMedals");
    // A medal out of range falls back to the one the kept best time earns.
    const Medal earned = id.times ? medalFor(*id.times, r.bestMs) : Medal::None;
    r.medal = static_cast<Medal>(checkedStoredIndex(prefs, id.medalKey, 0,
                                                    static_cast<int>(Medal::Author),
                                                    static_cast<int>(earned), "StuntMedals"));
    return r;
}

StuntFinish recordStuntFinish(sd::PreferenceStore& prefs, int level, int ms) {
    return recordStuntFinish(prefs, stuntRecordId(level), ms);
}

StuntFinish recordStuntFinish(sd::PreferenceStore& prefs, const StuntRecordId& id, int ms) {
    StuntFinish f;
    // At least 1, because a stored 0 would read back as never finished.
    f.ms = std::clamp(ms, 1, kMaxStuntTimeMs);
    f.record = readStuntRecord(prefs, id);
    if (id.times) f.won = medalFor(*id.times, f.ms);
    // Strictly faster: equalling the best is not a new best and writes nothing.
    f.newBest = f.record.bestMs == 0 || f.ms < f.record.bestMs;
    if (f.newBest) {
        f.record.bestMs = f.ms;
        prefs.setInt(id.bestTimeKey, f.ms);
    }
    // Medal values rise with rank, so a gold run (3) leaves a saved author medal (4) alone.
    if (f.won > f.record.medal) {
        f.record.medal = f.won;
        prefs.setInt(id.medalKey, static_cast<int>(f.won));
    }
    return f;
}

}  // namespace tk

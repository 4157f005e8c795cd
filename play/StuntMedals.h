#pragma once
// Medals of the stunt levels. Each level's targets come from the playtest pilot's own finish
// time there, the "author" time (StuntAuthorTimes.cpp, written by tools/stunt_author_times):
// gold is the author time x 1.1, silver x 1.25, bronze x 1.5, each rounded up to the next
// tenth of a second. A finish at or inside a target wins that medal; one at or inside the
// author time itself beats gold and wins the author medal.
//
// The saved game keeps, per level (1-based number N), the best finish time in milliseconds
// under "StuntBestTime" + N (0 or absent: never finished) and the best medal won under
// "StuntMedal" + N (0 none, 1 bronze, 2 silver, 3 gold, 4 author). A slower finish never takes
// either back. Stored values out of range (a tampered save) are replaced, with a warning.
// Medals pay nothing; they are there to chase.
#include <optional>
#include <span>
#include <string>

namespace sd {
class PreferenceStore;
}

namespace tk {

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3, Author = 4 };

// Longest best time the saved game takes (an hour); anything longer is not a real run.
inline constexpr int kMaxStuntTimeMs = 3'600'000;

struct MedalTimes {
    int author = 0, gold = 0, silver = 0, bronze = 0;  // milliseconds
};

// The pilot's finish time of each stunt level (index 0 to 29), milliseconds; generated.
std::span<const int> stuntAuthorTimesMs();

// The targets the rule derives from an author time.
MedalTimes medalTimesFor(int authorMs);
// The targets of stunt level LEVEL (0-based); none for a level without an author time.
std::optional<MedalTimes> stuntMedalTimes(int level);
// The medal a finish in MS earns against TIMES.
Medal medalFor(const MedalTimes& times, int ms);

// "Author", "Gold", "Silver", "Bronze", "" for none.
const char* medalName(Medal medal);
// "31.42 s".
std::string formatRunTime(int ms);
// The panel's list of targets, one a line: "Author 28.10 s", "Gold 31.00 s", ...
std::string describeTargets(const MedalTimes& times);

std::string bestTimeKey(int level);  // "StuntBestTime" + (LEVEL + 1)
std::string medalKey(int level);     // "StuntMedal" + (LEVEL + 1)

struct StuntRecord {
    int bestMs = 0;  // 0: never finished
    Medal medal = Medal::None;
};
// Where a run's record is kept and what it is measured against: a built-in level's keys and
// targets, or those of a player's track, kept under the track's content key ("TrackBestTime" +
// key, "TrackMedal" + key, replays "track-KEY-best.sdrp"), so an edited track starts afresh.
struct StuntRecordId {
    std::string bestTimeKey, medalKey;
    std::optional<MedalTimes> times;  // none: no medals (a draft, a level without a time)
    std::string replayStem;           // "stunt-01", "track-0123456789abcdef"
};
StuntRecordId stuntRecordId(int level);
// A track's record: CONTENTKEY its 16 hex digits, AUTHORMS its author time (0: a draft).
StuntRecordId trackRecordId(const std::string& contentKey, int authorMs);

// The saved record of stunt level LEVEL (0-based), values out of range repaired.
StuntRecord readStuntRecord(sd::PreferenceStore& prefs, int level);
StuntRecord readStuntRecord(sd::PreferenceStore& prefs, const StuntRecordId& id);

struct StuntFinish {
    int ms = 0;
    Medal won = Medal::None;  // what this run earned
    bool newBest = false;     // faster than the saved best (or the first finish)
    StuntRecord record;       // the saved record after this run
};
// Keeps a finish of stunt level LEVEL in MS: the best time and the best medal stay the better
// of the saved ones and this run's.
StuntFinish recordStuntFinish(sd::PreferenceStore& prefs, int level, int ms);
StuntFinish recordStuntFinish(sd::PreferenceStore& prefs, const StuntRecordId& id, int ms);

}  // namespace tk

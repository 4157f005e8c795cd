/*
 * Checks stored ints as they are read and writes the repaired value back, so the next read with
 * the same limits finds nothing to report.
 */
#include "state/StoredIndex.h"

#include <algorithm>
#include <limits>

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"

int checkedStoredIndex(sd::PreferenceStore& prefs, std::string_view key, int lo, int hi,
                       std::optional<int> fallback, std::string_view reader) {
    const int stored = prefs.getInt(key);
    if (stored >= lo && stored <= hi) return stored;
    // The inner max keeps clamp defined for an empty range: lo 0 and hi -1 give 0.
    const int repaired = fallback ? *fallback : std::clamp(stored, lo, std::max(lo, hi));
    sd::logWarning(sd::cat(reader, ": the saved \"", key, "\" ", stored, " is outside ", lo, " to ",
                           hi, "; using and saving ", repaired, " instead"));
    prefs.setInt(key, repaired);
    return repaired;
}

int checkedWallet(sd::PreferenceStore& prefs, std::string_view key, std::string_view reader) {
    // With the int maximum as upper bound only negative values are replaced: -5 becomes 0.
    return checkedStoredIndex(prefs, key, 0, std::numeric_limits<int>::max(), 0, reader);
}

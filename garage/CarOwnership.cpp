/*
 * Decides ownership from one stored string per car; an empty value is the ordinary unbought state
 * and stays silent.
 */
#include "garage/CarOwnership.h"

#include "platform/base/Log.h"
#include "state/PrefKeys.h"

namespace garage {

bool carOwned(const sd::PreferenceStore& prefs, int playerID, std::set<std::string>& warned, std::string_view who) {
    const std::string key = prefKey("UnlockedPlayer", playerID);
    const std::string value = prefs.getString(key);
    if (isPurchased(value)) return true;
    // insert().second is true only when the key was not yet in the set.
    if (!value.empty() && warned.insert(key).second)
        sd::logWarning(sd::cat(who, ": ", key, " holds \"", value, "\", not \"Purchased\"; the car counts as not owned"));
    return false;
}

}  // namespace garage

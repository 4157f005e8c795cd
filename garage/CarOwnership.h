#pragma once
// Whether a TK car is owned: "UnlockedPlayer" + its id holds exactly "Purchased". Any other
// stored text (a tampered or foreign save) means not owned; it is reported once per key to
// the screen that keeps WARNED, so a screen that re-reads every refresh warns only once.
#include <set>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace garage {

bool carOwned(const sd::PreferenceStore& prefs, int playerID, std::set<std::string>& warned, std::string_view who);

}  // namespace garage

/*
 * Seeds the preferences behind a "firstrun" flag that it raises itself.
 */
#include "frontend/firsttime.h"

#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"

SD_REGISTER(firsttime)

void firsttime::start() {
    auto& prefs = engine().prefs();
    if (prefs.getInt("firstrun") == 1) return;
    for (const char* key : {"TrackB", "TrackC", "TrackABest", "TrackBBest", "TrackCBest"}) prefs.setInt(key, 0);
    prefs.setInt("carsattack", 20);
    prefs.setInt("sound", 1);
    tk::setActive(privacypolicy, true);
    // Raised last, so a launch cut short before this point writes the defaults again.
    prefs.setInt("firstrun", 1);
}

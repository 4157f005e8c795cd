/*
 * Reads the mode once at start, then polls the car each frame and rewrites the label only when the
 * number has changed.
 */
#include "track/RespawnCounter.h"

#include <algorithm>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "track/GameTriggers.h"

SD_REGISTER(RespawnCounter)

void RespawnCounter::start() {
    const int modes = engine().prefs().getInt("modes");
    stunts_ = modes == 1 || modes == 3;
}

void RespawnCounter::update() {
    sd::Text* text = label.get();
    if (!text) return;
    const GameTriggers* car = stunts_ ? GameTriggers::instance.get() : nullptr;
    // -1 means nothing to show, which keeps it distinct from a real count of 0.
    const int left = car ? std::max(0, car->respawn) : -1;
    if (left == shown_) return;
    shown_ = left;
    text->text = left < 0 ? std::string() : std::to_string(left);
}

/*
 * Whether a clip is playing is worked out on request from its start time and the game clock, so
 * playing_ can stay true after a clip has run out.
 */
#include "platform/look/Animation.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace sd {

SD_REGISTER(Animation)

void Animation::play(const std::string& name) {
    const std::string& which = name.empty() ? clip : name;
    if (which.empty()) {
        logWarning(cat("Animation on ", gameObject().path(), " has no clip to play"));
        return;
    }
    playing_ = true;
    playingClip_ = which;
    startedAt_ = engine().time().time;
    ++playCount_;
}

void Animation::stop() { playing_ = false; }

bool Animation::isPlaying() const {
    if (!playing_ || !enabled() || !gameObject().activeInHierarchy()) return false;
    // With length 1 and a start at 5.0, this holds at 5.9 and fails from 6.0.
    return loop || engine().time().time - startedAt_ < static_cast<double>(length);
}

void Animation::onEnable() {
    if (playAutomatically && !clip.empty()) play();
}

void Animation::onDisable() { playing_ = false; }

}  // namespace sd

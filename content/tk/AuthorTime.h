#pragma once
// The author time of a stunt level, the time its medals are set from: the playtest driver
// drives the level with the first car at the route's speeds, once without the boost and once
// with it where the route asks, and the faster finish without a respawn (else the faster
// finish) counts, as the game's own clock timed it. tools/stunt_author_times writes the table
// of them into play/StuntAuthorTimes.cpp.

#include <functional>

namespace sd {
class Engine;
}

namespace content {

struct AuthorTime {
    int ms = 0;          // 0: the pilot did not finish
    bool clean = false;  // finished without a respawn
};

// Plays stunt level LEVEL (0-based) in engines of its own.
AuthorTime measureAuthorTime(int level);

// The same for whatever level CHOOSE picks for the scene in a fresh engine (a player's track),
// its kept time read back by KEPTMS after the run.
AuthorTime measureAuthorTime(const std::function<void(sd::Engine&)>& choose,
                             const std::function<int(sd::Engine&)>& keptMs);

}  // namespace content

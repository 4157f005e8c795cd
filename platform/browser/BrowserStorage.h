#pragma once
// The saved game in the browser: the data folder is a file system the page keeps in its
// IndexedDB (mounted and read back by the page before the game starts, web/pre.js). The
// store commits each write to that file system at once, as on the desktop; this copies the
// file system to IndexedDB after every frame in which the saved game changed, and every few
// seconds for the other files (the replays, the log). A copy that fails is logged as an error
// naming the reason, as a write the desktop cannot keep is, and counted for the page.
#include <cstdint>

namespace sd {
class Engine;
}

namespace sd::browser {

class SavedGameSync {
  public:
    // After each simulation turn: asks for a copy when the saved game changed since the last.
    void afterFrame(Engine& engine);

  private:
    std::uint64_t seenRevision_ = 0;
    bool seen_ = false;
};

// Asks the page to copy the data folder to IndexedDB (copies asked for while one runs are
// joined into one more after it).
void requestSync();

}  // namespace sd::browser

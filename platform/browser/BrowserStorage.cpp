#include "platform/browser/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

// The page's copy to IndexedDB (web/pre.js keeps the state in Module.sdSync and calls back
// with the reason when a copy fails).
EM_JS(void, sd_browser_request_sync, (), {
    if (Module.sdSync) Module.sdSync.request();
});

extern "C" EMSCRIPTEN_KEEPALIVE void sd_browser_sync_failed(const char* reason) {
    sd::logError(sd::cat("saved game: the browser's storage did not keep the last changes (",
                         reason ? reason : "unknown reason", "); they last until the page closes"));
}

namespace sd::browser {

void requestSync() { sd_browser_request_sync(); }

void SavedGameSync::afterFrame(Engine& engine) {
    const std::uint64_t revision = engine.prefs().revision();
    if (seen_ && revision == seenRevision_) return;
    const bool first = !seen_;
    seen_ = true;
    seenRevision_ = revision;
    if (!first) requestSync();
}

}  // namespace sd::browser

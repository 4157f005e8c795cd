#include "content/tracks/BuiltInTracks.h"

#include <cstdio>

#include "content/tk/StuntLevels.h"
#include "platform/base/Log.h"
#include "play/StuntMedals.h"
#include "play/StuntProgress.h"

namespace tracks {

int builtInTrackCount() { return tk::kLastRegularStuntLevel + 1; }

Track builtInTrack(int level) {
    if (level < 0 || level >= builtInTrackCount()) return {};
    const auto recipes = content::stuntLevelRecipes();
    const auto times = tk::stuntAuthorTimesMs();
    const content::Recipe recipe = content::parseRecipe(recipes[static_cast<size_t>(level)]);
    Track t;
    t.name = sd::cat("Level ", level + 1);
    t.pieces = recipe.segments;
    const int ms =
        static_cast<size_t>(level) < times.size() ? times[static_cast<size_t>(level)] : 0;
    t.published = ms > 0;
    t.authorMs = ms;
    // Through the file reader, as every track: a level the reader would refuse is a fault of
    // the level table, logged here and caught by the tests.
    ParseResult r = parseTrack(writeTrack(t));
    if (!r.track) {
        sd::logError(sd::cat("built-in level ", level + 1, " does not read as a track: ", r.error));
        return t;
    }
    return *r.track;
}

std::string builtInFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d.track", level + 1);
    return name;
}

}  // namespace tracks

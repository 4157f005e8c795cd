#include "content/tk/StuntLevelSource.h"

#include <algorithm>

#include "content/tk/StuntLevels.h"
#include "content/tracks/BuiltInTracks.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/StuntProgress.h"

namespace content {

namespace {

// The engine's service holding the level chosen for the next loads of the TK gameplay scene.
struct StuntLevelChoice {
    explicit StuntLevelChoice(sd::Engine&) {}
    std::optional<StuntLevelSource> chosen;
};

}  // namespace

StuntLevelSource builtInStuntLevel(int index) {
    const auto recipes = stuntLevelRecipes();
    const int last = static_cast<int>(recipes.size()) - 1;
    index = std::clamp(index, 0, last);
    StuntLevelSource source;
    source.index = index;
    // The levels with a finish come through the track reader, as every track does.
    source.recipe = index < tracks::builtInTrackCount() ? tracks::recipeOf(tracks::builtInTrack(index))
                                                        : std::string(recipes[static_cast<size_t>(index)]);
    source.endless = index == last;
    source.key = "Level " + std::to_string(index + 1);
    return source;
}

StuntLevelSource savedStuntLevel(const sd::PreferenceStore& prefs) {
    // The run controller falls back to stunt mode for a stored mode outside 1 to 7.
    const int modes = prefs.getInt("modes");
    if (modes == 3) return builtInStuntLevel(tk::kEndlessStuntLevel);
    return builtInStuntLevel(
        std::clamp(prefs.getInt("stuntLevels"), 0, tk::kLastRegularStuntLevel));
}

void chooseStuntLevel(sd::Engine& engine, StuntLevelSource source) {
    // The run controller's list has a place for each built-in level and no more.
    const int last = static_cast<int>(stuntLevelRecipes().size()) - 1;
    if (source.index < 0 || source.index > last) {
        const int place = std::clamp(source.index, 0, last);
        sd::logWarning(sd::cat("stunt level \"", source.key, "\" was chosen for place ",
                               source.index, ", outside 0 to ", last, "; it is played in place ",
                               place));
        source.index = place;
    }
    engine.service<StuntLevelChoice>().chosen = std::move(source);
}

void clearStuntLevelChoice(sd::Engine& engine) {
    if (auto* choice = engine.findService<StuntLevelChoice>()) choice->chosen.reset();
}

std::optional<StuntLevelSource> chosenStuntLevel(sd::Engine& engine) {
    auto* choice = engine.findService<StuntLevelChoice>();
    return choice ? choice->chosen : std::nullopt;
}

StuntLevelSource stuntLevelToBuild(sd::Engine& engine) {
    if (auto chosen = chosenStuntLevel(engine)) return *chosen;
    return savedStuntLevel(engine.prefs());
}

}  // namespace content

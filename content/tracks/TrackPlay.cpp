/*
 * Ties a player's track to the stunt level an engine will run. choosePlayerTrack stores the level
 * choice and a note under the same content key, playedTrack accepts the note only while the two
 * keys agree, and applyPlayedTrack uses it to set the run's record id and title.
 */
#include "content/tracks/TrackPlay.h"

#include "content/tk/StuntLevelSource.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"

namespace tracks {

namespace {

// The engine's note of the track chosen as the scene's level.
struct PlayedTrackNote {
    explicit PlayedTrackNote(sd::Engine&) {}
    std::optional<PlayedTrack> track;
};

}  // namespace

void choosePlayerTrack(sd::Engine& engine, const Track& track) {
    PlayedTrack played{contentKey(track), track.published ? track.authorMs : 0,
                       cleanName(track.name)};
    content::StuntLevelSource source;
    source.index = 0;
    source.recipe = recipeOf(track);
    source.endless = false;
    // Has to be copied before played is moved into the note below.
    source.key = played.key;
    content::chooseStuntLevel(engine, source);
    engine.service<PlayedTrackNote>().track = std::move(played);
    engine.prefs().setInt("modes", 1);
}

void clearPlayerTrack(sd::Engine& engine) {
    if (auto* note = engine.findService<PlayedTrackNote>()) note->track.reset();
    content::clearStuntLevelChoice(engine);
}

std::optional<PlayedTrack> playedTrack(sd::Engine& engine) {
    auto* note = engine.findService<PlayedTrackNote>();
    const auto chosen = content::chosenStuntLevel(engine);
    // The note counts only while the scene's choice is still the track it was made for.
    if (!note || !note->track || !chosen || chosen->key != note->track->key) return std::nullopt;
    return note->track;
}

}  // namespace tracks

namespace content {

void applyPlayedTrack(sd::Engine& engine, const StuntLevelSource& source, Custom& run) {
    const auto track = tracks::playedTrack(engine);
    // The source may be another level than the chosen one; run then keeps the record id and title
    // it has.
    if (!track || track->key != source.key) return;
    run.chosenRecord = tk::trackRecordId(track->key, track->authorMs);
    run.chosenTitle = track->title;
}

}  // namespace content

#include "content/tracks/TrackPublish.h"

#include "content/tk/AuthorTime.h"
#include "content/tracks/TrackCheck.h"
#include "content/tracks/TrackPlay.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/StuntMedals.h"

namespace tracks {

PublishResult publishTrack(Track& track) {
    PublishResult r;
    track.published = false;
    track.authorMs = 0;
    const TrackCheck check = checkTrack(track);
    if (!check.ok) {
        r.message = check.message + "; it stays a draft";
        return r;
    }
    const std::string key = contentKey(track);
    const content::AuthorTime t = content::measureAuthorTime(
        [&track](sd::Engine& e) { choosePlayerTrack(e, track); },
        [&key](sd::Engine& e) {
            return tk::readStuntRecord(e.prefs(), tk::trackRecordId(key, 0)).bestMs;
        });
    if (t.ms <= 0) {
        r.message = "The test pilot could not finish it; it stays a draft";
        return r;
    }
    track.published = true;
    track.authorMs = t.ms;
    r.published = true;
    r.authorMs = t.ms;
    r.clean = t.clean;
    r.message = sd::cat("Published! Author time ", tk::formatRunTime(t.ms));
    return r;
}

}  // namespace tracks

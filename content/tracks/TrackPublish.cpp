/*
 * Has the pilot drive a track and stores the outcome in the track. publishTrack works in memory,
 * publishTrackFile adds the reading and writing of the file, and publishInHelper starts a second
 * process for that work and waits for it. The helper's answer is its exit status and the rewritten
 * file, as its output is thrown away.
 */
#include "content/tracks/TrackPublish.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <vector>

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
    // Cleared before the check and the drive, so an early return leaves a draft. It also makes
    // choosePlayerTrack note an author time of 0, which matches the record read back below with
    // trackRecordId(key, 0).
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

int publishTrackFile(const std::filesystem::path& path, std::string& message) {
    ParseResult r = readTrackFile(path);
    if (!r.track) {
        message = r.error;
        return 2;
    }
    const PublishResult p = publishTrack(*r.track);
    message = p.message;
    std::string error;
    // Written after a failed attempt too, so a file that was published before becomes a draft.
    if (!writeTrackFile(path, *r.track, error)) {
        message = error;
        return 2;
    }
    return p.published ? 0 : 1;
}

PublishResult publishInHelper(const std::filesystem::path& program,
                              const std::filesystem::path& path) {
    PublishResult r;
#if defined(__EMSCRIPTEN__)
    (void)program;
    (void)path;
    r.message = "Publishing needs the desktop game";
    return r;
#else
    // The game program by its file (no shell, no search of PATH), quiet on its outputs.
    const std::string self = program.string();
    if (self.empty()) {
        r.message = "Publishing needs the game program";
        return r;
    }
    const std::string file = path.string();
    // argv[0] is just the name the helper sees; the program run is self. The third entry points
    // into file, which must outlive the spawn.
    std::vector<char*> argv = {const_cast<char*>("stuntdrive"),
                               const_cast<char*>("--publish-track"),
                               const_cast<char*>(file.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so strerror takes spawned and not errno.
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        r.message = sd::cat("Cannot start the test pilot: ", std::strerror(spawned));
        return r;
    }
    int status = 0;
    // A signal can interrupt the wait before the helper has ended, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A helper ended by a signal has no exit status; -1 sends it to the last branch below.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ParseResult back = readTrackFile(path);
    // Status 0 alone is not enough: the file must read back as published, and it supplies the
    // author time.
    if (code == 0 && back.track && back.track->published) {
        r.published = true;
        r.authorMs = back.track->authorMs;
        r.message = sd::cat("Published! Author time ", tk::formatRunTime(r.authorMs));
    } else if (code == 1) {
        r.message = "The test pilot could not finish it; it stays a draft";
    } else {
        r.message = back.track ? "The test pilot stopped; the track stays a draft" : back.error;
    }
    return r;
#endif
}

}  // namespace tracks

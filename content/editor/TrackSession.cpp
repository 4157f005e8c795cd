/*
 * Hands a track from the editor to the gameplay scene and back, with the engine's TrackSession
 * service as the shared state. Starting a drive sets testDriving, chooses a copy cut by trackFrom
 * and loads the scene; ending it clears both and loads the editor. Neither touches the session's
 * draft.
 */
#include "content/editor/TrackSession.h"

#include <string_view>

#include "content/tracks/TrackPlay.h"
#include "platform/core/Engine.h"

namespace editor {

void TrackSession::edit(tracks::Track track, std::string f) {
    draft.emplace(std::move(track));
    file = std::move(f);
    testDriving = false;
}

void TrackSession::editNew() {
    draft.emplace();
    file.clear();
    testDriving = false;
}

tracks::Track trackFrom(const tracks::Track& track, int from) {
    if (from <= 0) return track;
    tracks::Track out = track;
    out.pieces.clear();
    // The settings that shape the road from there: the last of each kind before FROM.
    const std::string_view kept = "WKHV";  // H stands for both kinds of barrier
    // Each scan runs backwards from the piece before FROM and stops at the first match: with W
    // pieces at 1 and 3 and FROM 5, only piece 3 is copied. Both barrier kinds share one scan, so
    // the nearer wins. A FROM past the end yields just these settings.
    for (char kind : kept)
        for (int i = std::min(from, static_cast<int>(track.pieces.size())) - 1; i >= 0; --i)
            if (track.pieces[static_cast<size_t>(i)].kind == kind ||
                (kind == 'H' && track.pieces[static_cast<size_t>(i)].kind == 'J')) {
                out.pieces.push_back(track.pieces[static_cast<size_t>(i)]);
                break;
            }
    for (size_t i = static_cast<size_t>(from); i < track.pieces.size(); ++i)
        out.pieces.push_back(track.pieces[i]);
    out.published = false;
    out.authorMs = 0;
    return out;
}

void startTestDrive(sd::Engine& engine, const tracks::Track& track, int from) {
    auto& session = engine.service<TrackSession>();
    session.testDriving = true;
    tracks::choosePlayerTrack(engine, trackFrom(track, from));
    engine.loadScene("TK_Gameplay");
}

void endTestDrive(sd::Engine& engine) {
    auto& session = engine.service<TrackSession>();
    session.testDriving = false;
    tracks::clearPlayerTrack(engine);
    // A drive left while time was stopped or slowed would otherwise carry that rate into the
    // editor.
    engine.time().timeScale = 1;
    engine.loadScene(kEditorScene);
}

}  // namespace editor

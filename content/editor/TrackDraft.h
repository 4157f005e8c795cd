#pragma once
// The track being edited: its chain of pieces with one piece selected, and every change
// undoable. New pieces go in after the selected one (or first, with the start selected), so
// they always join the road where the player is looking; a change that would take a number
// outside the track format's range is refused. Changing the road makes the track a draft
// again: an edited track is a new track until it is published.
#include <string>
#include <vector>

#include "content/tracks/TrackFile.h"

namespace editor {

class TrackDraft {
  public:
    static constexpr size_t kUndoDepth = 200;
    static constexpr int kStart = -1;  // the selection before the first piece

    TrackDraft();  // a new track: a straight after the start
    explicit TrackDraft(tracks::Track track);

    const tracks::Track& track() const { return track_; }
    int selected() const { return selected_; }
    // The selected piece, or null at the start.
    const content::Segment* selectedPiece() const;

    void select(int piece);   // clamped to the start .. the last piece
    bool place(char kind);    // a palette piece after the selection, then selected
    bool remove();            // the selected piece; the one before it is selected
    bool turn();              // a curve to the other side
    bool bend(int steps);     // a curve's angle, 15 degrees a step
    bool stretch(int steps);  // length (10 m a step), a count or a setting's value
    bool raise(int steps);    // a slope steeper up (or down), a gap's landing higher; a straight
                              // becomes a climb or a descent
    bool undo();
    bool redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void rename(const std::string& name);
    // After publishing: the track as the pilot left it (published with its author time).
    void published(const tracks::Track& track);

  private:
    struct State {
        tracks::Track track;
        int selected;
    };
    // Applies EDIT to a copy of the selected piece and keeps it if the format takes it.
    template <class F>
    bool editSelected(F&& edit);
    void remember();
    void changed();

    tracks::Track track_;
    int selected_ = kStart;
    std::vector<State> undo_, redo_;
};

}  // namespace editor

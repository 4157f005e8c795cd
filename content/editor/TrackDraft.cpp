/*
 * Holds the edited track and applies changes to its list of pieces. A change is first tested, then
 * remember() stores the state before it, then the pieces are altered, and changed() makes the
 * track a draft. Changes to a piece's numbers share editSelected(), which lets the track file
 * format decide whether the result is allowed. Undo and redo swap whole snapshots, with the
 * selection, between two stacks.
 */
#include "content/editor/TrackDraft.h"

#include <algorithm>
#include <cmath>

#include "content/editor/EditorPalette.h"

namespace editor {

using content::Segment;

TrackDraft::TrackDraft() {
    track_.pieces.push_back({'S', 60, 0});
    selected_ = 0;
}

// The last piece is selected, so building goes on at the end. An empty track gives 0 - 1 = -1,
// which is kStart.
TrackDraft::TrackDraft(tracks::Track track) : track_(std::move(track)) {
    selected_ = static_cast<int>(track_.pieces.size()) - 1;
}

const Segment* TrackDraft::selectedPiece() const {
    return selected_ >= 0 && selected_ < static_cast<int>(track_.pieces.size())
               ? &track_.pieces[static_cast<size_t>(selected_)]
               : nullptr;
}

void TrackDraft::select(int piece) {
    selected_ = std::clamp(piece, kStart, static_cast<int>(track_.pieces.size()) - 1);
}

// Must run before the track is altered and only once the change is certain, or undo would gain a
// step that does nothing. The 201st snapshot pushes out the oldest. Redo is emptied because its
// states do not follow from the new one.
void TrackDraft::remember() {
    undo_.push_back({track_, selected_});
    if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
    redo_.clear();
}

void TrackDraft::changed() {
    track_.published = false;
    track_.authorMs = 0;
}

bool TrackDraft::place(char kind) {
    const PaletteEntry* entry = paletteEntry(kind);
    if (!entry || track_.pieces.size() >= tracks::kMaxPieces) return false;
    remember();
    // With the start selected, -1 + 1 = 0 puts the piece first; with piece 4 selected it goes in
    // at index 5.
    track_.pieces.insert(track_.pieces.begin() + (selected_ + 1), entry->placed);
    ++selected_;
    changed();
    return true;
}

bool TrackDraft::remove() {
    if (!selectedPiece()) return false;
    remember();
    track_.pieces.erase(track_.pieces.begin() + selected_);
    // Removing piece 0 leaves -1, the start, even when other pieces follow.
    --selected_;
    changed();
    return true;
}

template <class F>
bool TrackDraft::editSelected(F&& edit) {
    const Segment* piece = selectedPiece();
    if (!piece) return false;
    Segment s = *piece;
    if (!edit(s)) return false;
    // Kept only when the file format takes the new numbers.
    Segment checked;
    // The piece is written as file text and read back; readPiece() returns an empty string when it
    // accepts it. The value read back is the one kept, so the draft holds what the file text can
    // express. A refusal returns before remember() and leaves the undo history alone.
    if (!tracks::readPiece(tracks::pieceWord(s), checked).empty()) return false;
    remember();
    track_.pieces[static_cast<size_t>(selected_)] = checked;
    changed();
    return true;
}

bool TrackDraft::turn() {
    return editSelected([](Segment& s) {
        if (s.kind != 'L' && s.kind != 'R') return false;
        s.kind = s.kind == 'L' ? 'R' : 'L';
        return true;
    });
}

bool TrackDraft::bend(int steps) {
    return editSelected([steps](Segment& s) {
        if (s.kind != 'L' && s.kind != 'R') return false;
        // The sum is not limited here; an angle out of range is refused by editSelected().
        s.a += 15.0f * static_cast<float>(steps);
        return true;
    });
}

bool TrackDraft::stretch(int steps) {
    return editSelected([steps](Segment& s) {
        const float n = static_cast<float>(steps);
        switch (s.kind) {
            case 'S':
            case 'U':
            case 'A':
            case 'D':
            case 'G':
            case 'T':
            case 'Z':
            case 'F':
                s.a += 10 * n;
                return true;
            case 'L':
            case 'R':
                // A curve keeps its angle in a and its length in b, so its length changes here and
                // not in a.
                s.b += 10 * n;
                return true;
            case 'C':
            case 'E':
            case 'B':
            case 'M':
            case 'O':
                s.a += n;
                return true;
            case 'W':
                s.a += n;
                return true;
            case 'K':
                s.a += 2 * n;
                return true;
            case 'V':
                s.a += 10 * n;
                return true;
            case 'H':
            case 'J':
                // Rounded to tenths so that repeated steps of 0.2 do not gather float error.
                s.a = std::round((s.a + 0.2f * n) * 10) / 10;
                return true;
            default:
                return false;
        }
    });
}

bool TrackDraft::raise(int steps) {
    return editSelected([steps](Segment& s) {
        const float n = static_cast<float>(steps);
        switch (s.kind) {
            case 'S':
                // The length in a stays; one step up turns a 60 m straight into a climb of 1 over
                // 60 m.
                s.kind = steps > 0 ? 'A' : 'D';
                s.b = std::abs(n);
                return true;
            case 'U':
                s.b += n;
                return true;
            case 'A':
            case 'D': {
                // Climb and descent are joined into one signed rise: a descent of 3 raised by one
                // is -3 + 1 = -2, a descent of 2. At 0 the piece becomes a straight again.
                const float rise = (s.kind == 'A' ? s.b : -s.b) + n;
                if (rise == 0) {
                    s.kind = 'S';
                    s.b = 0;
                } else {
                    s.kind = rise > 0 ? 'A' : 'D';
                    s.b = std::abs(rise);
                }
                return true;
            }
            case 'G':  // the landing: a higher landing is a smaller drop
                s.b -= n;
                return true;
            case 'T':  // a launch's landing is higher than its lip
                s.b += n;
                return true;
            default:
                return false;
        }
    });
}

// The current state goes onto the redo stack before it is overwritten. Undo and redo move one
// snapshot each way, so the two stacks together do not grow past the limit kept by remember().
bool TrackDraft::undo() {
    if (undo_.empty()) return false;
    redo_.push_back({track_, selected_});
    track_ = std::move(undo_.back().track);
    selected_ = undo_.back().selected;
    undo_.pop_back();
    return true;
}

bool TrackDraft::redo() {
    if (redo_.empty()) return false;
    undo_.push_back({track_, selected_});
    track_ = std::move(redo_.back().track);
    selected_ = redo_.back().selected;
    redo_.pop_back();
    return true;
}

void TrackDraft::rename(const std::string& name) { track_.name = tracks::cleanName(name); }

void TrackDraft::published(const tracks::Track& track) {
    // The result is taken only if the draft still has the content that was driven. No undo step is
    // made, and the pieces are not touched.
    if (tracks::contentKey(track) == tracks::contentKey(track_)) {
        track_.published = track.published;
        track_.authorMs = track.authorMs;
    }
}

}  // namespace editor

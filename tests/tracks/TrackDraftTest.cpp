// The editor's model: pieces join after the selection, edits stay within the format's ranges,
// an edit makes a published track a draft, undo and redo restore the selection too, and a test
// drive from a piece keeps the road settings in force there.
#include <gtest/gtest.h>

#include "content/editor/EditorPalette.h"
#include "content/editor/TrackDraft.h"
#include "content/editor/TrackSession.h"

using editor::TrackDraft;

namespace {
tracks::Track trackOf(const char* recipe) {
    tracks::Track t;
    t.pieces = content::parseRecipe(recipe).segments;
    return t;
}
}  // namespace

TEST(TrackDraft, EditsStayInRangeAndUndoRestoresTheSelection) {
    TrackDraft d(trackOf("S60 U20/3 G12/2 S40"));
    d.select(1);
    // A ramp rises at most 50 m: 47 more steps go, the next is refused and changes nothing.
    for (int i = 0; i < 47; ++i) ASSERT_TRUE(d.raise(1)) << i;
    EXPECT_FALSE(d.raise(1));
    EXPECT_EQ(tracks::recipeOf(d.track()), "S60 U20/50 G12/2 S40");
    // A straight lowered becomes a descent and raised back a straight again.
    d.select(0);
    ASSERT_TRUE(d.raise(-1));
    EXPECT_EQ(tracks::pieceWord(*d.selectedPiece()), "D60/1");
    ASSERT_TRUE(d.raise(1));
    EXPECT_EQ(tracks::pieceWord(*d.selectedPiece()), "S60");
    // Only curves turn; a gap's landing rises as its drop shrinks, not below zero.
    EXPECT_FALSE(d.turn());
    d.select(2);
    EXPECT_TRUE(d.raise(2));
    EXPECT_FALSE(d.raise(1));
    EXPECT_EQ(tracks::pieceWord(*d.selectedPiece()), "G12/0");
    // Undo walks back through every change with the selection it was made at.
    d.select(3);
    while (d.canUndo()) d.undo();
    EXPECT_EQ(tracks::recipeOf(d.track()), "S60 U20/3 G12/2 S40");
    EXPECT_EQ(d.selected(), 1);
    ASSERT_TRUE(d.redo());
    EXPECT_EQ(tracks::recipeOf(d.track()), "S60 U20/4 G12/2 S40");
}

TEST(TrackDraft, PiecesGoAfterTheSelectionAndAnEditMakesADraft) {
    tracks::Track t = trackOf("S60 S40");
    t.published = true;
    t.authorMs = 20000;
    TrackDraft d(t);
    d.select(TrackDraft::kStart);
    ASSERT_TRUE(d.place('U'));
    EXPECT_EQ(tracks::recipeOf(d.track()), "U20/3 S60 S40");
    EXPECT_EQ(d.selected(), 0);
    EXPECT_FALSE(d.track().published);
    EXPECT_EQ(d.track().authorMs, 0);
    EXPECT_FALSE(d.place('Y'));  // the endless goal is no piece of the palette
    EXPECT_FALSE(d.place('?'));
    ASSERT_TRUE(d.remove());
    EXPECT_EQ(d.selected(), TrackDraft::kStart);
    EXPECT_FALSE(d.remove());  // the start cannot go
    // Every palette piece places a piece the track format takes.
    for (const editor::PaletteEntry& e : editor::palette()) {
        content::Segment read;
        EXPECT_EQ(tracks::readPiece(tracks::pieceWord(e.placed), read), "") << e.caption;
    }
}

TEST(TrackSession, ADriveFromAPieceKeepsTheRoadSettingsInForceThere) {
    const tracks::Track t = trackOf("W10 V90 K8 S60 C3 W8 U20/3 G12/2 H0.6 J1 S40");
    EXPECT_EQ(tracks::recipeOf(editor::trackFrom(t, 6)), "W8 K8 V90 U20/3 G12/2 H0.6 J1 S40");
    EXPECT_EQ(tracks::recipeOf(editor::trackFrom(t, 10)), "W8 K8 J1 V90 S40");
    EXPECT_EQ(tracks::recipeOf(editor::trackFrom(t, 0)), tracks::recipeOf(t));
}

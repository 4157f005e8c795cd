// Track files: what the reader takes writes back unchanged, hostile files are refused with the
// line and the reason, the content key follows the road only, and the shipped level files match
// the game's levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/tracks/BuiltInTracks.h"
#include "content/tracks/TrackFile.h"
#include "content/tracks/TrackGeometry.h"

using namespace tracks;

namespace {

// The line brings its own newline, so n is also the number of lines added; an n of zero or less
// gives an empty string.
std::string repeat(std::string_view line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

// Each piece line in the argument must end with its newline, or the closing "end" would be glued
// to the last piece. The state is draft because a published track also needs an author time.
std::string withPieces(const std::string& pieces) {
    return "stuntdrive-track 1\nname T\nstate draft\n" + pieces + "end\n";
}

}  // namespace

TEST(TrackFile, AHandWrittenTrackReadsAndWritesBackToTheSameBytes) {
    // This is the writer's own form, so it can be compared byte for byte. W10, V90, C3, P and K8
    // count as pieces like the road does, which makes twelve.
    const std::string text =
        "stuntdrive-track 1\nname Sky loop\nstate published\nauthor-time "
        "31420\nW10\nV90\nS60\nC3\nU20/3.5\nG18/2\n"
        "P\nK8\nL90/80\nR120/100.25\nK0\nS40\nend\n";
    ParseResult r = parseTrack(text);
    ASSERT_TRUE(r.track) << r.error;
    EXPECT_EQ(r.track->name, "Sky loop");
    EXPECT_TRUE(r.track->published);
    EXPECT_EQ(r.track->authorMs, 31420);
    EXPECT_EQ(r.track->pieces.size(), 12u);
    // Numbers must come back as short as they were written: 31420, 3.5 and 100.25, with no digits
    // added or lost.
    EXPECT_EQ(writeTrack(*r.track), text);
    // Comments, blank lines, a byte-order mark and CRLF line ends are read past.
    std::string loose = "\xEF\xBB\xBF" + text;
    // Inserting at the newline pushes it one place on, to at + 1, so the search resumes at at + 2.
    // A step of one would find the same newline again and never end.
    for (size_t at = 0; (at = loose.find('\n', at)) != std::string::npos; at += 2)
        loose.insert(at, 1, '\r');
    loose.insert(loose.find("W10"), "# a comment\r\n\r\n");
    ParseResult again = parseTrack(loose);
    ASSERT_TRUE(again.track) << again.error;
    // The loose text cannot be compared with the writer's output, so the two parsed tracks are
    // compared instead.
    EXPECT_EQ(*again.track, *r.track);
}

TEST(TrackFile, EveryBuiltInLevelRoundTripsAndTheShippedFilesAreCurrent) {
    const std::filesystem::path shipped =
        std::filesystem::path(SD_SOURCE_DIR) / "content/tracks/levels";
    // The fixed count also keeps the loop below from passing because it had nothing to check.
    ASSERT_EQ(builtInTrackCount(), 30);
    for (int level = 0; level < builtInTrackCount(); ++level) {
        const Track t = builtInTrack(level);
        ASSERT_FALSE(t.pieces.empty()) << "level " << level + 1;
        EXPECT_TRUE(t.published) << "level " << level + 1;
        // The same text is used twice: it is parsed back to the track, and it is the expected
        // content of the shipped file.
        const std::string text = writeTrack(t);
        ParseResult r = parseTrack(text);
        ASSERT_TRUE(r.track) << "level " << level + 1 << ": " << r.error;
        EXPECT_EQ(*r.track, t);
        EXPECT_EQ(recipeOf(t), recipeOf(*r.track));
        // The game builds its level from the track: word for word the level's recipe.
        EXPECT_EQ(recipeOf(t), content::stuntLevelRecipes()[static_cast<size_t>(level)]);
        // Binary mode keeps line ends untranslated, as the comparison is byte for byte.
        std::ifstream in(shipped / builtInFileName(level), std::ios::binary);
        std::stringstream file;
        // A file that could not be opened puts nothing into the stream, so a missing level file
        // fails the comparison below just as an outdated one does.
        file << in.rdbuf();
        EXPECT_EQ(file.str(), text)
            << builtInFileName(level)
            << " is stale: run build/tools/track_export --write content/tracks/levels";
    }
}

TEST(TrackFile, HostileFilesAreRefusedWithTheLineAndTheReason) {
    struct Case {
        const char* what;
        std::string text;
        // Counted from 1; 0 means the fault belongs to the file as a whole, such as a missing name
        // or a missing end.
        int line;
        const char* reason;
    };
    const std::string head = "stuntdrive-track 1\nname T\nstate draft\n";
    const Case cases[] = {
        {"empty", "", 0, "empty"},
        {"another format", "PNG\nS60\nend\n", 1, "not a stuntdrive track"},
        {"a newer version", "stuntdrive-track 2\nname T\nS60\nend\n", 1,
         "newer than this game reads"},
        {"cut short", head + "S60\nS4", 0, "cut short"},
        {"cut short in the header", "stuntdrive-track 1\nna", 2, "neither a setting nor a piece"},
        {"huge",
         head + repeat("# padding padding padding padding padding padding\n", 6000) + "end\n", 0,
         "larger than a track can be"},
        {"100,000 pieces", head + repeat("P\n", 100000) + "end\n", 5004, "more than 5000 pieces"},
        {"out of bounds", head + repeat("S500\n", 20) + "end\n", 0, "out of the world's bounds"},
        {"too deep", head + repeat("D200/100\n", 10) + "end\n", 0, "out of the world's bounds"},
        {"an unknown kind", head + "S60\nQ5\nend\n", 5, "\"Q5\" is no piece this game knows"},
        {"a lower-case word", head + "s60\nend\n", 4, "neither a setting nor a piece"},
        {"NaN", head + "Snan\nend\n", 4, "not a finite number"},
        {"infinity", head + "U20/inf\nend\n", 4, "not a finite number"},
        {"a huge number", head + "S1e300\nend\n", 4, "out of range (1 to 500)"},
        {"a number past double", head + "S1e999\nend\n", 4, "out of range"},
        {"a negative length", head + "S-5\nend\n", 4, "out of range"},
        {"half a count", head + "C2.5\nS60\nend\n", 4, "whole number"},
        {"a missing number", head + "U20\nend\n", 4, "written A/B"},
        {"a missing second number", head + "U20/\nend\n", 4, "rise is missing"},
        {"text after a piece", head + "S60x\nend\n", 4, "unexpected \"x\""},
        {"the endless goal", head + "S60\nY\nend\n", 5, "endless goal"},
        {"a control character", head + "S60\x01\nend\n", 4, "control character"},
        {"a very long line", head + "name " + std::string(300, 'a') + "\nend\n", 4,
         "longer than 200"},
        {"a tab in the name", "stuntdrive-track 1\nname a\tb\nS60\nend\n", 2, "holds a tab"},
        {"a name twice", head + "name U\nS60\nend\n", 4, "name is given twice"},
        {"no name", "stuntdrive-track 1\nS60\nend\n", 0, "no name"},
        {"an unknown state", "stuntdrive-track 1\nname T\nstate done\nS60\nend\n", 3,
         "neither draft nor published"},
        {"published with no time", "stuntdrive-track 1\nname T\nstate published\nS60\nend\n", 0,
         "needs its author time"},
        {"a time of no number", "stuntdrive-track 1\nname T\nauthor-time soon\nS60\nend\n", 3,
         "milliseconds"},
        {"no road", head + "P\nC4\nend\n", 0, "no road"},
        {"more after the end", head + "S60\nend\nS60\n", 6, "more after the \"end\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParseResult r = parseTrack(c.text);
        // A refused file gives no track at all, not the pieces read before the fault.
        EXPECT_FALSE(r.track);
        EXPECT_EQ(r.line, c.line);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // An error tied to a line must open with that line's number, in addition to carrying it in
        // the line field.
        if (c.line > 0) {
            EXPECT_TRUE(r.error.starts_with("line " + std::to_string(c.line) + ": ")) << r.error;
        }
    }
}

TEST(TrackFile, TheContentKeyFollowsThePiecesOnly) {
    Track a = *parseTrack(withPieces("S60\nU20/3\nG12/2\nS60\n")).track;
    Track renamed = a;
    renamed.name = "Another name";
    Track edited = a;
    // The third piece is G12/2. Changing one of its numbers by a single unit must be enough to
    // change the key.
    edited.pieces[2].a = 13;
    EXPECT_EQ(contentKey(a), contentKey(renamed));
    EXPECT_NE(contentKey(a), contentKey(edited));
    EXPECT_EQ(contentKey(a).size(), 16u);
    // Two different levels must not share a key, or anything stored under it would be mixed up.
    EXPECT_NE(contentKey(builtInTrack(0)), contentKey(builtInTrack(1)));
}

TEST(TrackFile, NamesAreCleanedOnTheWayOut) {
    // Control characters are dropped without a space in their place, and blanks at both ends are
    // trimmed, the tab included.
    EXPECT_EQ(cleanName("  Sky\x01 loop \t"), "Sky loop");
    EXPECT_EQ(cleanName("\x02\x03"), "Untitled");
    // Cut to the byte limit at a character boundary: "é" is two bytes.
    const std::string longName = std::string(39, 'a') + "\xC3\xA9";
    // The input is 41 bytes. Keeping 40 would leave the first half of the last character, so both
    // its bytes go and 39 remain.
    EXPECT_EQ(cleanName(longName), std::string(39, 'a'));
    Track t;
    // Written as it is, this name would break into two lines, and the second would be read as a
    // line of its own. The writer therefore has to clean the name itself.
    t.name = "bad\nname";
    t.pieces.push_back({'S', 60, 0});
    ParseResult r = parseTrack(writeTrack(t));
    ASSERT_TRUE(r.track) << r.error;
    EXPECT_EQ(r.track->name, "badname");
}

TEST(TrackGeometry, RoadThatRunsIntoItselfIsFoundAndTheBuiltInLevelsHaveNone) {
    struct Case {
        const char* pieces;
        // Indices into the piece list, counted from 0, naming the pieces on both sides of a
        // crossing in ascending order.
        std::vector<int> crossing;
    };
    // The first case traced on the ground: 100 ahead, three right-hand quarter turns of radius 60
    // with 40 between them, then 100 straight. The turns and straights cancel out, so piece 6 ends
    // where piece 0 began. In the hairpin, neighbouring pieces touch at their joints and still do
    // not count as crossing. The two climbing loops differ only in height, 20 against 2, so they
    // pin down that height decides whether road passes over or runs into road.
    const Case cases[] = {
        {"S100 R90/60 S40 R90/60 S40 R90/60 S100", {0, 6}},      // a square back across the start
        {"S100 L180/60 S100", {}},                               // a hairpin: side by side, apart
        {"S100 A100/20 R180/60 S200 R180/60 S90", {}},           // back over the start road 20 m up
        {"S100 A100/2 R180/60 S200 R180/60 S90", {0, 1, 4, 5}},  // the same 2 m up: into it
        {"S100 C4 S100 P S100", {}},                             // settings between straights
        {"S100 U20/3 I T14/4 Z60 S40", {}},                      // a ring, a launch, a half-pipe
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        const content::Recipe r = content::parseRecipe(c.pieces);
        EXPECT_EQ(crossingPieces(shapeOf(r.segments)), c.crossing);
    }
    // A launch lands higher than its lip and the half-pipe after it is road.
    const TrackShape launch = shapeOf(content::parseRecipe("S10 T14/4 Z60").segments);
    // An assertion that stops the test here, because the checks below index up to the third piece.
    ASSERT_EQ(launch.pieces.size(), 3u);
    // S10 is level, so the half-pipe starts above the starting height by the launch's second
    // number, 4.
    EXPECT_FLOAT_EQ(launch.pieces[2].points.front().y, content::kSkyHeight + 4);
    // The flight itself is no road, so nothing can run into it, while the pieces before and after
    // it still count.
    EXPECT_FALSE(launch.pieces[1].road);
    EXPECT_TRUE(launch.pieces[2].road);
    for (int level = 0; level < builtInTrackCount(); ++level)
        EXPECT_TRUE(crossingPieces(shapeOf(builtInTrack(level).pieces)).empty())
            << "level " << level + 1;
}

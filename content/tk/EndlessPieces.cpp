// The endless track's pieces, one recipe a line (the words of StuntLevels.h), in five tiers of
// difficulty: wider roads and short jumps first, then half-pipes, rings to fly through,
// launches onto higher roads, faster jumps, obstacles, banked turns, narrower roads and gaps
// the route takes with the boost. Every piece starts with a save
// point and ends as high as it starts, so the track never climbs or sinks away. A piece with a
// turn is laid as written and mirrored.
#include "content/tk/EndlessPieces.h"

#include <array>
#include <string>
#include <string_view>

#include "content/tk/EndlessTrack.h"
#include "content/tk/StuntLevels.h"
#include "platform/core/Engine.h"

namespace content {

namespace {

struct PieceRecipe {
    int tier;
    float width;
    std::string_view recipe;
};

constexpr std::array<PieceRecipe, 18> kPieces = {{
    {0, 12, "P S40 C3 S40 V80 U20/3 C2 G14/3 V70 S60"},
    {0, 12, "P S40 E4 S20 V60 R45/60 S40 V80 U20/3 C2 G14/3 V70 S40"},
    {1, 11, "P S40 C3 V95 S60 U20/3 C3 G20/3 V70 S40 M2 S60"},
    {1, 11, "P S40 V60 K8 L45/60 K0 E4 S40 V95 S60 U20/3 C2 G20/3 V70 S40"},
    {1, 11, "P S40 E6 Z80 V95 S60 U20/3 C2 G20/3 V70 S40 A20/3 S20"},
    {2, 10, "P S40 V110 S80 U20/4 C3 G28/4 V70 S40 X S60 E4 S20"},
    {2, 10, "P S40 O2 S60 V55 K10 R45/60 K0 V110 S80 U20/4 C3 G28/4 V70 S40"},
    {2, 10, "P S40 V100 S120 U20/7 I C3 G28/4 V70 S40 D30/3 S20"},
    {3, 9, "P S40 V120 N S100 U20/4 C3 G34/4 V70 S40 M3 S60 E4 S20"},
    {3, 9, "P S40 V60 D30/6 S20 V120 N S80 U20/4 C3 G32/4 V70 S40 A30/6 S20"},
    {3, 9, "P S40 X S40 V55 K12 L45/60 K0 V120 N S100 U20/4 C3 G34/4 V70 S60"},
    {3, 9, "P S40 V110 S120 U20/5 C3 T20/2 V70 S40 D40/7 E6 Z60 S20"},
    {4, 8, "P S40 V130 N S100 U20/4 C3 G40/4 V70 S40 O3 S60 E4 S20"},
    {4, 8, "P S40 M3 S60 V55 K12 R45/60 K0 V130 N S100 U20/4 C3 G40/4 V70 S60"},
    {4, 8, "P S40 V60 D30/6 S20 V130 N S100 U20/4 C3 G38/4 V70 S40 A30/6 X S40"},
    {4, 8, "P S40 E6 S60 V55 K12 L45/60 K0 V60 S40 O3 S60 C4 S40"},
    {4, 8, "P S40 V130 N S160 U24/6 C3 T24/3 V70 S40 D40/9 S20"},
    {4, 8, "P S40 V120 N S160 U24/8 I C3 G36/4 V70 S40 D30/4 E6 Z60 S20"},
}};

constexpr std::string_view kGoalPiece = "P S40 C5 S40 Y S60";

// The degrees a recipe turns, right positive.
float turnOf(std::string_view recipe) {
    float turn = 0;
    for (const Segment& s : parseRecipe(recipe).segments) {
        if (s.kind == 'R') turn += s.a;
        if (s.kind == 'L') turn -= s.a;
    }
    return turn;
}

// The same piece turning the other way.
std::string mirrored(std::string_view recipe) {
    std::string out(recipe);
    for (size_t i = 0; i < out.size(); ++i) {
        const bool wordStart = i == 0 || out[i - 1] == ' ';
        if (wordStart && out[i] == 'L') out[i] = 'R';
        else if (wordStart && out[i] == 'R') out[i] = 'L';
    }
    return out;
}

}  // namespace

void addEndlessTrack(sd::Scene& s, sd::GameObject& level, const LevelHooks& hooks) {
    auto& track = level.addComponent<EndlessTrack>();
    int n = 0;
    auto add = [&](const PieceRecipe& p, std::string_view recipe) {
        sd::GameObject& t = buildTrackChunk(s, "Endless Piece " + std::to_string(++n), recipe, p.width, hooks);
        track.pieces.emplace_back(&t);
        track.pieceTiers.push_back(p.tier);
        track.pieceTurns.push_back(turnOf(recipe));
    };
    for (const PieceRecipe& p : kPieces) {
        add(p, p.recipe);
        if (turnOf(p.recipe) != 0) add(p, mirrored(p.recipe));
    }
    track.goalPiece = sd::Ref<sd::GameObject>(&buildTrackChunk(s, "Endless Goal", kGoalPiece, 10, hooks));
}

}  // namespace content

/*
 * Makes the list of pieces the editor offers and looks entries up by letter. The generator's
 * segmentArity decides which letters appear, a negative result meaning the letter is no word; the
 * table here adds captions, starting values and the order.
 */
#include "content/editor/EditorPalette.h"

#include <algorithm>
#include <string_view>

namespace editor {

namespace {

struct Known {
    char kind;
    const char* caption;
    float a, b;
};
// The words with a caption of their own, in the palette's order.
constexpr Known kKnown[] = {
    {'S', "Straight", 40, 0},     {'L', "Left curve", 90, 60},
    {'R', "Right curve", 90, 60}, {'U', "Ramp", 20, 3},
    {'G', "Gap", 12, 2},          {'A', "Climb", 40, 5},
    {'D', "Descent", 40, 5},      {'P', "Save point", 0, 0},
    {'C', "Coins", 4, 0},         {'E', "Edge coins", 4, 0},
    {'N', "Boost", 0, 0},         {'V', "Pilot speed", 90, 0},
    {'K', "Bank", 10, 0},         {'W', "Width", 10, 0},
    {'H', "Barriers", 0.6f, 0},   {'J', "Outer barrier", 0.6f, 0},
    {'X', "Spikes", 0, 0},        {'M', "Pushers", 2, 0},
    {'O', "Sweepers", 2, 0},      {'B', "Bottles", 4, 0},
    {'F', "Down-force", 40, 0},   {'T', "Launch", 14, 4},
    {'Z', "Half-pipe", 60, 0},    {'I', "Ring", 0, 0},
};

std::vector<PaletteEntry> build() {
    std::vector<PaletteEntry> out;
    // A new word that lays road must be added to this string to count as road.
    auto isRoad = [](char k) {
        return std::string_view("SLRUGADZ").find(k) != std::string_view::npos;
    };
    for (const Known& k : kKnown)
        if (content::segmentArity(k.kind) >= 0)
            out.push_back({k.kind, k.caption, {k.kind, k.a, k.b}, isRoad(k.kind)});
    // Words the generator learned after this table: offered under their letter.
    for (char c = 'A'; c <= 'Z'; ++c) {
        // The arity sets the starting values: one value gives 10 and 0, two give 10 and 10, none
        // gives 0 and 0.
        const int n = content::segmentArity(c);
        if (n < 0 || c == 'Y') continue;
        // Skips letters the table has already supplied. Besides Y the table lacks just Q, so this
        // pass can add one entry at most.
        if (std::any_of(out.begin(), out.end(), [c](const PaletteEntry& e) { return e.kind == c; }))
            continue;
        out.push_back({c,
                       std::string("Piece ") + c,
                       {c, n >= 1 ? 10.0f : 0.0f, n == 2 ? 10.0f : 0.0f},
                       false});
    }
    return out;
}

}  // namespace

std::span<const PaletteEntry> palette() {
    static const std::vector<PaletteEntry> entries = build();
    return entries;
}

// Returns null for a letter that is not offered, such as Y.
const PaletteEntry* paletteEntry(char kind) {
    for (const PaletteEntry& e : palette())
        if (e.kind == kind) return &e;
    return nullptr;
}

}  // namespace editor

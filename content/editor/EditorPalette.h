#pragma once
// The editor's palette: one entry for every segment word the stunt level generator knows
// (content::segmentArity), in a fixed order of road, settings and extras first and any word
// added later after them, each with its caption and the piece it places.
#include <span>
#include <string>
#include <vector>

#include "content/tk/StuntLevels.h"

namespace editor {

struct PaletteEntry {
    char kind;
    std::string caption;      // "Straight", "Ramp", ...
    content::Segment placed;  // what a click on it places
    bool road;                // lays road (straight, slope, curve) or is a gap
};

// Built once from the generator's words; the endless goal is not offered.
std::span<const PaletteEntry> palette();
const PaletteEntry* paletteEntry(char kind);

}  // namespace editor

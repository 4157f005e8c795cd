// The stunt levels, one recipe a line (the words are explained in StuntLevels.h). They get
// harder as they go: longer, narrower, with more gaps, sharper curves and failure blocks.
#include <array>

#include "content/tk/StuntLevels.h"

namespace content {

namespace {
constexpr std::array<std::string_view, 31> kRecipes = {
    // 1-5: learning the road.
    "S60 C5 S60 P S40 U20/2 G6/1 S60 C4 S40",
    "S50 C4 S50 R45/60 S40 P C4 S50 L45/60 S60",
    "S50 U20/2 G7/1 S50 C5 S40 P R60/70 S60 C3 S40",
    "S40 B4 S60 P U22/3 G8/2 S50 L60/70 C4 S50",
    "S50 C6 S60 D40/6 S40 P U20/2 G8/1 S60 R30/40 S40",
    // 6-10: gaps in a row.
    "S50 U20/2 G8/1 S40 C4 S30 U20/2 G9/2 S50 P L60/70 S50",
    "W10 S60 C5 S50 P R90/90 S40 U22/3 G9/2 S60",
    "S40 X S60 P U20/2 G8/1 S40 L45/50 R45/50 C5 S60",
    "S50 F40 S50 U24/3 G10/2 S50 P B6 S50 R60/60 S50",
    "W11 S40 C4 S40 U20/2 G9/2 S40 U20/2 G9/2 S50 P S40 L90/90 S50",
    // 11-15: narrower roads.
    "W10 S50 X S60 P R90/80 S50 U22/3 G10/2 S60 C6 S40",
    "W9 S60 C5 S40 D30/5 S40 P U24/3 G10/2 S60 L60/60 S40",
    "W10 S40 U20/2 G9/1 S40 P L60/60 R60/60 S40 U22/3 G10/2 S50",
    "W9 S50 B6 S40 X S50 P U24/3 G10/3 S50 R45/50 C4 S60",
    "W10 S40 F40 S40 U24/3 G11/3 S50 P R120/110 S50 C5 S40",
    // 16-20: longer runs.
    "W10 S60 C6 S50 U22/3 G10/2 S40 P L90/90 S40 U22/3 G10/2 S50 X S50",
    "W9 S50 D40/8 S40 P U24/3 G11/3 S50 R90/80 L90/80 S50 C5 S40",
    "W9 S40 X S50 P U22/3 G10/2 S40 U22/3 G10/2 S40 P U24/3 G11/3 S60",
    "W8 S60 C6 S40 P L120/110 S40 U24/3 G11/3 S50 B6 S40 R45/50 S50",
    "W9 S50 F50 S50 U26/3 G12/3 S50 P D40/6 S40 U22/3 G10/2 S60 C6 S40",
    // 21-25: curves after landings.
    "W8 S50 U22/3 G10/2 S50 R90/80 S40 P X S50 U24/3 G11/3 S60 L60/60 S40",
    "W8 S60 C6 S40 P L90/80 R90/80 S40 U24/3 G11/3 S50 P U22/3 G10/2 S50",
    "W8 S40 X S40 D40/8 S40 P U26/3 G12/3 S50 R120/110 S40 B8 S50",
    "W8 S50 U22/3 G10/2 S40 U22/3 G10/2 S40 P U24/3 G11/3 S40 U22/3 G10/2 S60",
    "W8 S60 F50 S40 P L90/80 S40 U26/3 G12/3 S50 X S40 P R90/80 S50 C6 S40",
    // 26-30: the hardest.
    "W7 S60 C6 S40 U24/3 G11/3 S40 P R120/110 L120/110 S40 U26/3 G12/3 S60",
    "W7 S50 X S40 P U24/3 G11/3 S40 D40/8 S40 U26/3 G12/3 S40 P L90/80 S50",
    "W7 S60 B8 S40 U22/3 G10/2 S40 U24/3 G11/3 S40 P U26/3 G12/3 S50 R90/80 S40",
    "W7 S50 F50 S40 P L120/110 S40 U26/3 G12/3 S40 X S40 P U24/3 G11/3 S50 C6 S40",
    "W7 S60 U24/3 G11/3 S40 U24/3 G11/3 S40 P R90/80 L90/80 S40 U26/3 G12/3 S40 X S60 C8 S40",
    // 31: the endless track, a long loop of everything before its goal.
    "S60 C6 S40 U20/2 G8/1 S50 P R90/90 S40 U22/3 G10/2 S50 P L90/90 S40 X S40 U24/3 G11/3 S50 P "
    "F40 S40 D40/6 S40 U22/3 G10/2 S50 P R90/90 S40 C6 S60 U24/3 G11/3 S50 P L90/90 S60",
};
}  // namespace

std::span<const std::string_view> stuntLevelRecipes() { return kRecipes; }

}  // namespace content

// The stunt levels, one recipe a line (the words are explained in StuntLevels.h). They get
// harder as they go: faster and longer jumps, narrower roads, hairpins and banked turns,
// failure blocks and moving obstacles, and from level 21 gaps that only a boosted run-up
// clears. Low side barriers line both edges of every bend of the first ten levels, the
// outside edge of the first hairpin of the next ten, and none after that. `stunt_difficulty` (tools/) measures the curve; content/README.md shows it.
#include <array>

#include "content/tk/StuntLevels.h"

namespace content {

namespace {
constexpr std::array<std::string_view, 31> kRecipes = {
    // 1-5: learning the road: short jumps at a steady speed, gentle curves, a save point on
    // every level, coins down the middle and over the first gaps.
    "H0.6 S60 C4 S60 P S40 U20/2 C2 G8/1.5 S60 C3 R45/60 S40 L45/60 S40",
    "H0.6 S50 C3 S50 V70 U20/3 C2 G10/2 V60 S60 P R90/90 S40 C3 S40 V70 U20/3 G10/2 S60",
    "H0.6 S40 C3 S60 V75 U20/3 C3 G12/2 V60 S60 P L60/70 R60/70 S40 E4 S60 V75 U20/3 G12/2 S60",
    "H0.6 V80 S60 B4 S60 P U20/3 C3 G14/3 V60 S60 L90/80 S40 C4 S40 P V80 S60 U20/3 C2 G14/3 S60",
    "H0.6 V85 S50 C4 S50 D40/6 S40 P S60 U20/3 C3 G16/3 V60 S60 R90/80 E4 S60 V85 S40 U20/3 G16/3 S60",
    // 6-10: faster jumps, S-bends, the first banked turns, edge coins, the first pushers.
    "H0.6 V90 S100 U20/3 C3 G18/3 V70 S60 P K8 L90/80 R90/80 K0 S40 C4 V90 S80 U20/3 G18/3 S60",
    "H0.6 W11 V95 S60 E4 S60 P S40 U20/3 C3 G20/3 V60 S60 K10 R120/100 K0 V95 S80 U20/3 C3 G20/3 S60",
    "H0.6 W11 V100 S100 U20/3 G22/3 V70 S60 P X S60 C4 S40 L60/60 R60/60 V100 S80 U20/3 C3 G22/3 S60",
    "H0.6 W11 V100 S100 U20/4 C3 G24/3 V70 S60 P M2 S60 E4 S40 K10 L120/100 K0 V100 S80 U20/4 G24/3 S60",
    "H0.6 W10 V105 S100 U20/4 C3 G26/3 V70 S60 P M2 S60 V45 S40 R180/60 V105 S100 C4 S20 U20/4 C3 G26/3 S60",
    // 11-15: narrower roads, hairpins, failure blocks, sweepers, down-force zones.
    "W10 V110 S100 U20/4 C3 G28/3 V60 S60 P X S60 E4 V45 S40 J0.6 L180/60 H0 V110 S100 U20/4 C3 G28/3 S60",
    "W10 V110 S60 F40 S60 U20/4 C3 G30/3 V70 S60 P O2 S60 C4 V45 S40 J0.6 R180/55 H0 V110 S100 U20/4 G30/3 S60",
    "W10 V115 S100 U20/4 C3 G32/3 V70 S40 D40/8 S40 P M3 S80 E4 K12 V60 J0.6 L150/90 H0 K0 V115 S100 U20/4 C3 G32/3 S60",
    "W9 V115 S100 U20/4 C3 G33/3 V70 S60 P X S60 E4 V45 S40 J0.6 R180/55 H0 V60 S40 L60/60 V115 S100 U20/4 C3 G33/3 S60",
    "W9 V120 S60 F50 N S40 U20/4 C3 G35/3 V70 S60 P O3 S80 C4 K12 V55 J0.6 R180/70 H0 K0 V120 N S100 U20/4 G35/3 V70 S60 M2 S60",
    // 16-20: longer runs, drops before jumps, several obstacles in a row.
    "W9 V120 N S100 U20/4 C3 G36/4 V70 S60 P M2 S60 E4 V45 S40 J0.6 L180/55 H0 V120 N S100 U20/4 C3 G36/4 V70 S60 P X S60 V120 N S100 U20/4 G36/4 S60",
    "W9 V120 S60 D40/10 N S40 U20/4 C3 G38/4 V70 S60 P O2 S60 E4 K12 V55 J0.6 R180/70 H0 K0 V120 N S100 U20/4 C3 G38/4 V70 S80",
    "W9 V125 N S100 U20/4 C3 G40/4 V70 S60 P X S80 E4 V45 S40 J0.6 L180/55 H0 V125 N S100 U20/4 G40/4 V70 S60 P M3 S80 C4 V125 N S40 U20/4 G38/4 S60",
    "W8 V130 S40 N S100 U20/4 C3 G42/4 V70 S60 P O3 S80 E4 K14 V55 J0.6 L180/70 H0 R90/80 K0 V130 N S100 U20/4 C3 G42/4 V70 S60",
    "W8 V130 S60 F50 N S40 U20/4 C3 G44/4 V70 S60 P M3 S80 E4 V45 S40 J0.6 R180/55 H0 V130 N S100 U20/4 C3 G44/4 V70 S60 P X S60 C4 S40",
    // 21-25: the boost starts to matter: long gaps straight after slow hairpins.
    "W8 V130 S40 N S100 U20/4 C3 G44/4 V70 S60 P V45 S40 L180/55 V200 N S80 U24/3 C3 G62/3 V70 S80 E4 S60",
    "W8 V130 S40 N S100 U20/4 C3 G45/4 V70 S60 P O3 S80 E4 V45 S40 R180/55 V200 N S80 U24/3 C3 G62/3 V70 S60 P M3 S60 C4 S40",
    "W8 V135 S60 D40/10 N S40 U20/4 C3 G46/4 V70 S60 P X S60 E4 V45 S40 L180/55 V200 N S80 U24/3 C3 G64/3 V70 S140 K14 V55 R120/80 K0 S40",
    "W8 V135 S40 N S100 U20/4 C3 G46/4 V70 S60 P M3 S80 E4 V45 S40 R180/55 V200 N S80 U24/3 C3 G64/3 V70 S60 P O3 S80 C4 S40",
    "W8 V135 S60 F50 N S40 U20/4 C3 G47/4 V70 S60 P V45 S40 L180/55 V200 N S80 U24/3 C3 G64/3 V70 S60 P X S60 E4 V45 S40 R180/55 V200 N S80 U24/3 G62/3 V70 S60",
    // 26-30: the hardest: narrow, two boost jumps, obstacles at the landings.
    "W7 V135 S40 N S100 U20/4 C3 G47/4 V70 S60 P O3 S80 E4 V45 S40 L180/55 V200 N S80 U24/3 C3 G65/3 V70 S60 P V45 S40 R180/55 V200 N S80 U24/3 C3 G64/3 V70 S60",
    "W7 V140 S40 N S100 U20/4 C3 G48/4 V70 S60 P M3 S80 E4 V45 S40 R180/55 V200 N S80 U24/3 C3 G65/3 V70 S60 P X S60 V45 S40 L180/55 V200 N S80 U24/3 G65/3 V70 S60",
    "W7 V140 S60 D40/10 N S40 U20/4 C3 G48/4 V70 S60 P O3 S80 E4 K14 V55 L180/70 K0 V200 N S80 U24/3 C3 G66/3 V70 S60 P M3 S80 V45 S40 R180/55 V200 N S80 U24/3 G65/3 V70 S60",
    "W7 V140 S60 F50 N S40 U20/4 C3 G49/4 V70 S60 P X S60 E4 V45 S40 R180/55 V200 N S80 U24/3 C3 G66/3 V70 S60 P O3 S80 C4 V45 S40 L180/55 V200 N S80 U24/3 C3 G66/3 V70 S60",
    "W7 V140 S40 N S100 U20/4 C3 G50/4 V70 S60 P M3 S80 E4 V45 S40 L180/55 V200 N S80 U24/3 C3 G67/3 V70 S60 P O3 S80 E4 V45 S40 R180/55 V200 N S80 U24/3 C3 G67/3 V70 S60 P X S60 C4 S40",
    // 31: the endless track's start stretch; the rest is laid as the car drives (EndlessPieces).
    "S60 C4 S40",
};
}  // namespace

std::span<const std::string_view> stuntLevelRecipes() { return kRecipes; }

}  // namespace content

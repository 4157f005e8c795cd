// The playtest pilot's finish time of each stunt level in milliseconds, the author time
// the level's medals are set from. Written by tools/stunt_author_times; measure again after
// changing the levels (content/README.md says how) rather than editing by hand.
#include <array>

#include "play/StuntMedals.h"

namespace tk {

namespace {
constexpr std::array<int, 30> kAuthorTimesMs = {
    28960,  // level 1
    27280,  // level 2
    30660,  // level 3
    28420,  // level 4
    30460,  // level 5
    27840,  // level 6
    25820,  // level 7
    27640,  // level 8
    26940,  // level 9
    28540,  // level 10
    28260,  // level 11
    28020,  // level 12
    28840,  // level 13
    32960,  // level 14
    27220,  // level 15
    32700,  // level 16
    25940,  // level 17
    32740,  // level 18
    29580,  // level 19
    31120,  // level 20
    24680,  // level 21
    29680,  // level 22
    36280,  // level 23
    30240,  // level 24
    35380,  // level 25
    35000,  // level 26
    39120,  // level 27
    39080,  // level 28
    39280,  // level 29
    44500,  // level 30
};
}  // namespace

std::span<const int> stuntAuthorTimesMs() { return kAuthorTimesMs; }

}  // namespace tk

// The playtest pilot's finish time of each stunt level in milliseconds, the author time
// the level's medals are set from. Written by tools/stunt_author_times; measure again after
// changing the levels (content/README.md says how) rather than editing by hand.
#include <array>

#include "play/StuntMedals.h"

namespace tk {

namespace {
constexpr std::array<int, 30> kAuthorTimesMs = {
    28960,  // level 1
    39640,  // level 2
    40160,  // level 3
    41520,  // level 4
    45500,  // level 5
    46900,  // level 6
    34740,  // level 7
    42520,  // level 8
    45820,  // level 9
    51020,  // level 10
    51600,  // level 11
    53480,  // level 12
    43800,  // level 13
    50700,  // level 14
    50800,  // level 15
    47200,  // level 16
    50620,  // level 17
    54880,  // level 18
    49900,  // level 19
    51840,  // level 20
    54680,  // level 21
    56000,  // level 22
    65320,  // level 23
    60040,  // level 24
    58140,  // level 25
    63680,  // level 26
    75060,  // level 27
    76200,  // level 28
    82800,  // level 29
    123460,  // level 30
};
}  // namespace

std::span<const int> stuntAuthorTimesMs() { return kAuthorTimesMs; }

}  // namespace tk

#pragma once
// Which stunt level comes next. Levels 0 to 29 end in a finish; 30 is the endless track, which
// has none and is played only in the endless mode. After the last regular level the game picks
// a random one from 7 to 28; clearing a level and skipping it with a rewarded video both follow
// this rule, so no stored "stuntLevels" ever points stunt mode at the endless track.
#include "platform/base/Random.h"

namespace tk {

inline constexpr int kLastRegularStuntLevel = 29;
inline constexpr int kEndlessStuntLevel = 30;

inline int nextStuntLevel(int played, sd::Random& random) {
    if (played < kLastRegularStuntLevel) return played < 0 ? 0 : played + 1;
    return random.range(7, kLastRegularStuntLevel);  // 7 to 28
}

}  // namespace tk

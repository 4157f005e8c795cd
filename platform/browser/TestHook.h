#pragma once
// What the page's tests read from the running game (exported to JavaScript, called through
// Module.ccall; web/README.md shows them):
//   sd_hook_state()       JSON: the active scene, the frame count, the time scale and every
//                         preference of the saved game
//   sd_hook_find(PATH)    JSON: the screen rectangle (drawing pixels from the bottom left, and
//                         the drawing's size) of the active interface object at PATH
//                         ("Canvas/Game/Play"), or "null"
//   sd_hook_keys()        JSON: the keys a person would hold now to drive the current car
//                         along the level's route (up, down, left, right, boost; KeyCoach.h)
// All answer "null" before the game has an engine.
#include <string>
#include <string_view>

namespace sd::browser {

// JSON text of S, quotes included.
std::string jsonString(std::string_view s);

}  // namespace sd::browser

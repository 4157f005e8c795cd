#pragma once
// What the page's tests read from the running game (exported to JavaScript, called through
// Module.ccall; web/README.md shows them):
//   sd_hook_state()       JSON: the active scene, the frame count, the time scale and every
//                         preference of the saved game
//   sd_hook_find(TEXT)    JSON: the screen rectangle (drawing pixels from the bottom left, and
//                         the drawing's size) of the first drawn label reading exactly TEXT,
//                         or "null"
// Both answer "null" before the game has an engine.
#include <string>
#include <string_view>

namespace sd::browser {

// JSON text of S, quotes included.
std::string jsonString(std::string_view s);

}  // namespace sd::browser

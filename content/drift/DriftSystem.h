#pragma once
// The drift modes' part of the TK gameplay scene: the three tracks, the drift system object
// with the score counter and its labels on the driving screen, the drift result panel, and a
// counter for car attack (which ends through the same counter's `complete()`).
namespace sd {
class GameObject;
class Scene;
}  // namespace sd

class Custom;
class TK_GameController;

namespace content {

struct DriftSceneParts {
    Custom& run;
    TK_GameController& levels;
    sd::GameObject& canvas;         // the result panel goes on top of everything
    sd::GameObject& hud;            // the score labels go on the driving screen
    sd::GameObject& attackTraffic;  // shown only in car attack; carries that mode's counter
    int track = -1;           // the drift track this load plays (0 to 2); the others are stand-ins
    bool everyTrack = false;  // build all three all the same
};

void addDriftContent(sd::Scene& s, const DriftSceneParts& parts);

}  // namespace content

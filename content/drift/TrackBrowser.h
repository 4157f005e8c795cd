#pragma once
// The drift track browser (`TrackSelcetion`) as a panel of the level selection screen: three
// cards, one shown at a time, with the track's outline, name and best score; B and C carry a
// lock and a buy panel until bought. A card's button starts its drift mode through the level
// selection's `playMode` (5, 6, 7), which loads the gameplay scene.
namespace sd {
class Component;
class GameObject;
class Scene;
}  // namespace sd

namespace content {

// Builds the panel (inactive) under CANVAS; LEVELSELECTION is the screen's TK_LevelSelection,
// MODES the mode panel that its back button returns to.
sd::GameObject& buildTrackBrowser(sd::Scene& s, sd::GameObject& canvas, sd::Component& levelSelection,
                                  sd::GameObject& modes);

}  // namespace content

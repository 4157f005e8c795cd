#pragma once
// The stunt levels: roads in the sky built from a compact recipe of segments by one generator.
//
// A recipe is a line of segment words separated by spaces, read left to right as the road
// goes on from the start point:
//
//   S<len>            straight road of LEN metres
//   U<len>/<rise>     ramp: a slope up by RISE over LEN (a jump when a gap follows)
//   D<len>/<drop>     slope down
//   A<len>/<rise>     slope up (plain road, not a ramp)
//   G<len>/<drop>     a gap of LEN metres; the road goes on DROP metres lower
//   T<len>/<rise>     a launch: a gap of LEN metres onto a road RISE metres higher
//   I                 a ring to fly through over the next gap; missing it costs a respawn
//   Z<len>            LEN metres of straight road in a half-pipe (E coins ride up its walls)
//   L<deg>/<len>      curve to the left by DEG degrees over LEN metres
//   R<deg>/<len>      curve to the right
//   K<deg>            bank the curves from here on by DEG degrees, inside edge low (0: flat)
//   H<height>         low side barriers HEIGHT metres tall along the curves from here on (0: none)
//   J<height>         the same along the outside edge of the curves only
//   W<width>          the road's width from here on (default 12)
//   C<n>              N coins along the middle of the next segment (over it, before a gap)
//   E<n>              N coins along the edges of the next segment
//   P                 a save point here
//   B<n>              N bottles at the roadside of the next segment
//   X                 solid failure blocks at both road edges of the next segment
//   M<n>              N pushers sliding in from the edges over the next segment
//   O<n>              N sweeping arms turning at the edges of the next segment
//   F<len>            a down-force zone over the next LEN metres
//   V<kmh>            the speed the autopilot drives at from here on (default 60)
//   N                 the autopilot holds the boost over the next segment
//   Y                 the endless goal's arch here
//
// Blocks and obstacles always leave a lane of 5 m free in the middle of the road.
// The generator adds what every level has: the start point (child 0), the intro camera set
// (child 1 / child 0), "Mission <index>" with its "ramp" at the highest ramp lip, a failure
// volume under the whole road and far beyond it, a kill plane below that (a car that flies
// past the volume's edge is still caught), the finish (or the endless goal) and the autopilot
// route.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/tk/StuntTheme.h"
#include "platform/core/Math.h"

namespace sd {
class GameObject;
class Scene;
}  // namespace sd

namespace content {

struct Segment {
    char kind = 'S';
    float a = 0;  // length, degrees, width or count
    float b = 0;  // rise, drop or length
};

struct Recipe {
    std::vector<Segment> segments;
    std::vector<std::string> errors;  // words that could not be read (skipped)
};

Recipe parseRecipe(std::string_view text);

// How many numbers the segment word KIND takes (0, 1 or 2); -1 for a letter that is no word.
// The track editor's palette and the track files take their words from this.
int segmentArity(char kind);

// The recipes of "Level 1" to "Level 31"; the last is the endless track.
std::span<const std::string_view> stuntLevelRecipes();
// The setting stunt level INDEX plays in (its sky, light, fog and scenery); none for the
// endless track and for an index past the levels.
std::optional<StuntThemeKind> stuntLevelTheme(int index);

// How an obstacle moves: sliding AMPLITUDE metres each way along its local x, or turning
// about its vertical (SPIN), once per PERIOD seconds, starting PHASE periods in.
struct ObstacleMotion {
    bool spin = false;
    float amplitude = 0;
    float period = 3;
    float phase = 0;
};

struct LevelHooks {
    // Adds the down-force data to a zone volume (the track library's component).
    std::function<void(sd::GameObject& zone, float gravity)> downForce;
    // Makes the object a kill plane at its height (the track library's component).
    std::function<void(sd::GameObject& plane)> killPlane;
    // Sets a moving obstacle going (the track library's component); without it it stands.
    std::function<void(sd::GameObject& obstacle, const ObstacleMotion& motion)> obstacle;
    // Turns the endless level's template into a track that is laid as the car drives.
    std::function<void(sd::GameObject& level)> endless;
};

// Builds template "Level <index + 1>" in SCENE. An ENDLESS level is only its start stretch,
// ending at its child "End", where the track laid at run time joins.
sd::GameObject& buildStuntLevel(sd::Scene& scene, int index, std::string_view recipe, bool endless,
                                const LevelHooks& hooks);

// Builds template NAME: a piece of the endless track, road WIDTH wide, from the origin heading
// +z, with its road under "Track", its route points under "Route" (named as a level's) and
// the place the next piece joins as "End".
sd::GameObject& buildTrackChunk(sd::Scene& scene, const std::string& name, std::string_view recipe, float width,
                                const LevelHooks& hooks);

// The radius of a ring to fly through (to the middle of its rim).
constexpr float kRingRadius = 3.6f;

// Height of the first road above the level origin.
constexpr float kSkyHeight = 60.0f;
// How far below a level's lowest road its failure volume and its kill plane lie.
constexpr float kPitDepth = 50.0f;
constexpr float kKillPlaneDepth = 60.0f;

}  // namespace content

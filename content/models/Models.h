#pragma once
// The game's model library: low-poly models built in code from the renderer's shapes, for
// every scene to place. Each builder makes one object tree under PARENT (a root when null)
// at POS, turned YAW degrees about y, and returns its root. Models face +z, stand on y = 0
// and carry only looks: colliders, triggers and tags are the caller's, who knows what the
// model is for. Moving parts (spinning coins, pulsing save points, blinking light bars) use
// LookMotion, which only the window applies, so headless runs are not affected.
//
// Materials: each builder makes its own; `mat` is the helper they use and callers may too.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/look/Material.h"
#include "platform/look/MeshShape.h"

namespace content::models {

// A material of colour C, glowing with EMISSION.
sd::MaterialPtr mat(const std::string& name, sd::Color c, sd::Color emission = sd::Color(0, 0, 0, 1));

// One drawn part: a child NAME of PARENT at POS (local), SIZE, shape and material slots.
sd::GameObject& part(sd::Scene& s, sd::GameObject& parent, const std::string& name, sd::MeshShape shape,
                     sd::Vec3 pos, sd::Vec3 size, std::vector<sd::MaterialPtr> materials,
                     sd::Quat rot = sd::Quat{});

// ---- Cars --------------------------------------------------------------------------------

// Where a car's wheels sit, relative to its origin.
struct WheelLayout {
    float halfTrack = 0.8f;  // centre line to the wheel's centre
    float frontZ = 1.35f, rearZ = -1.35f;
    float y = -0.35f;  // the wheel centres, relative to the car's origin
    float radius = 0.34f, width = 0.25f;
};

// The shape of a car body. Lengths in metres; the car's origin is its physics centre and the
// ground is `groundY` below it.
struct CarStyle {
    float length = 4.3f, width = 1.8f;
    float groundY = -0.69f;      // the wheels' contact patch, below the car's origin
    float clearance = 0.22f;     // ground to the underside of the body
    float bodyHeight = 0.62f;    // the lower body, sills to shoulders
    float cabinHeight = 0.55f;
    float cabinLength = 0.48f;   // share of the length
    float cabinOffset = -0.04f;  // share of the length the cabin's centre sits ahead of the middle
    float cabinWidth = 0.86f;    // share of the width
    float noseHeight = 0.12f;    // a bonnet rising towards the screen (0: a flat one)
    bool openTop = false;        // a roadster: a windscreen and seats, no roof
    bool pickupBed = false;      // an open load bed behind the cabin
    bool bonnetScoop = false;
    bool roofLamps = false;      // a rally car's four lamps on the roof
    bool lightBar = false;       // a police light bar on the roof
    sd::Color stripe{0, 0, 0, 0};  // racing stripes over bonnet, roof and boot (alpha 0: none)
    WheelLayout wheels;            // the arches are cut round these
};

// The body of a car as the child "Body" of CAR: its own renderer is the rounded lower body
// (slots: paint, glass, trim, lights), tucked in between the wheels so their tyres stand out
// of it, and its child "Parts" holds the wheel arches over the style's wheels, the bonnet, the
// cabin with its windows, sills, bumpers, grille, head lights, tail lights that glow brighter
// while the car brakes, mirrors and the style's extras. PAINT is the body colour, shared by
// every painted part, so one colour change repaints the car. Returns the "Body" object.
sd::GameObject& carBody(sd::Scene& s, sd::GameObject& car, const CarStyle& style,
                        const sd::MaterialPtr& paint);

// The stock wheels: four children of CAR named "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR",
// each with one Wheel renderer (tyre, rim, spokes) of RADIUS and WIDTH at its object's origin.
// The window spins them with the car's speed and steers the front pair (see MeshShape.h), so
// other wheel sets only need Wheel renderers of their own under the car.
std::vector<sd::GameObject*> wheels(sd::Scene& s, sd::GameObject& car, const WheelLayout& layout,
                                    sd::Color rim = sd::Color(0.75f, 0.77f, 0.8f));

// A police light bar of WIDTH on PARENT at POS: red and blue halves blinking in turn.
sd::GameObject& policeLightBar(sd::Scene& s, sd::GameObject& parent, sd::Vec3 pos, float width = 1.2f);

// ---- Town --------------------------------------------------------------------------------

enum class RoofKind { Flat, Gable };
struct BuildingStyle {
    float width = 16, depth = 14;
    int floors = 5;
    float floorHeight = 3.2f;
    sd::Color wall{0.78f, 0.74f, 0.66f};
    sd::Color glass{0.22f, 0.32f, 0.42f};
    RoofKind roof = RoofKind::Flat;
    sd::Color roofColor{0.35f, 0.33f, 0.32f};
    bool litWindows = false;  // windows glow (night scenes)
};
// A building: a glazed core banded by floor slabs (rows of windows all round), corner
// pillars, an entrance at the front and a flat roof with a parapet and plant, or a gable roof.
sd::GameObject& building(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw,
                         const BuildingStyle& style);

enum class TreeKind { Pine, Round };
sd::GameObject& tree(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float height = 7,
                     TreeKind kind = TreeKind::Pine);

// A street light of HEIGHT whose arm reaches over +z; LIT adds a point light under the lamp.
sd::GameObject& streetLight(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float height = 7,
                            bool lit = false);

// A crash barrier of LENGTH along z: posts and a rail in red and white blocks.
sd::GameObject& barrier(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float length);

// A ramp rising along +z to HEIGHT over LENGTH, WIDTH wide: a striped deck with side rails
// and a lip. Its surface matches a Wedge collider of the same size turned 180 degrees.
sd::GameObject& ramp(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float width, float height,
                     float length);

// A finish arch over a road of WIDTH: two pillars, a chequered banner and lamps.
sd::GameObject& finishArch(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float width,
                           float height = 6.5f);

// A gold coin of DIAMETER, standing up, spinning and bobbing; its centre at POS.
sd::GameObject& coin(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float diameter = 1.2f);

// A save point across a road of WIDTH: two posts with green lamps and a glowing gate that
// pulses.
sd::GameObject& savePoint(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float width,
                          float height = 4);

// ---- Water and trackside ------------------------------------------------------------------

// Water of colour DEEP (as seen looking straight down): the window ripples it, mirrors the sky
// in it at grazing angles and lets the sun glint on it.
sd::MaterialPtr water(const std::string& name, sd::Color deep);

// A lake WIDTH by DEPTH (an ellipse when ROUND) whose surface lies at POS: the water, a sandy
// shore MARGIN wide just below its level and stones along the waterline.
sd::GameObject& lake(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float width, float depth, bool round,
                     sd::Color deep = sd::Color(0.05f, 0.22f, 0.36f), float margin = 3);

// A grandstand LENGTH long facing +z: ROWS of stepped seats filled with spectators, a back
// wall, posts and a roof. Its back is at z = -depth, its front at z = 0, where depth is
// 1.1 m a row plus 1 m.
sd::GameObject& grandstand(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float length, int rows = 5);

// A wall of tyre stacks LENGTH long along z, two staggered rows, HEIGHT tall; stacks in
// black with every few in COLOR (a painted marker).
sd::GameObject& tyreWall(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float length,
                         float height = 1.3f, sd::Color color = sd::Color(0.95f, 0.95f, 0.95f));

// A dock's gantry crane HEIGHT tall straddling z: four legs, a portal beam along x and a
// boom reaching out over +x, in COLOR.
sd::GameObject& crane(sd::Scene& s, sd::GameObject* parent, sd::Vec3 pos, float yaw, float height = 22,
                      sd::Color color = sd::Color(0.95f, 0.7f, 0.1f));

// Markings for a road slab: ROAD's renderer is a slab WIDTH wide, LENGTH long along its z and
// THICKNESS high, centred on ROAD. Adds kerbs in red and white blocks (KERBRED: which colour
// comes first, so neighbouring pieces can alternate) unless KERBS is false, and, with LINES,
// white edge lines and a dashed centre line. SLOPEDKERBS tilts the kerbs so their tops rise
// from the road's surface on the inside to the edge (the shape a solid kerb has; the caller
// gives the "Kerb L" and "Kerb R" children their colliders).
void roadMarkings(sd::Scene& s, sd::GameObject& road, float width, float length, float thickness,
                  bool kerbRed, bool lines = true, bool kerbs = true, bool slopedKerbs = false);

}  // namespace content::models

/*
 * Builds cars, buildings and street furniture out of primitive shapes. Most builders create a root
 * object, make their materials with mat() and hang pieces under the root with part(), in metres
 * local to it; carBody, wheels and roadMarkings add to an object the caller already has. A car
 * takes two calls, carBody and wheels, which must be given the same WheelLayout or the arches miss
 * the tyres. The code here adds renderers, lights and LookMotion, so anything solid has to come
 * from the caller.
 */
#include "content/models/Models.h"
#include "content/looks/Surfaces.h"

#include <algorithm>
#include <cmath>

#include "platform/look/Light.h"
#include "platform/look/LookMotion.h"
#include "platform/look/Renderer.h"

namespace content::models {

using sd::Color;
using sd::GameObject;
using sd::MaterialPtr;
using sd::MeshShape;
using sd::Quat;
using sd::Vec3;

// Makes a new Material on each call, so builders call it once per finish and reuse the pointer for
// their pieces. Emission is set only when a colour channel is above zero; its alpha does not
// count. Callers get what looks::surfaceByName returns, and any gloss they set afterwards is
// written last.
MaterialPtr mat(const std::string& name, Color c, Color emission) {
    auto m = std::make_shared<sd::Material>(name, c);
    if (emission.r > 0 || emission.g > 0 || emission.b > 0) m->setColor("_EmissionColor", emission);
    return looks::surfaceByName(m);
}

// The size goes to the renderer and not to the transform's scale, so an object parented to a part
// is not stretched by it. Position and rotation are relative to the parent.
GameObject& part(sd::Scene& s, GameObject& parent, const std::string& name, MeshShape shape, Vec3 pos, Vec3 size,
                 std::vector<MaterialPtr> materials, Quat rot) {
    GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalRotation(rot);
    auto& r = g.addComponent<sd::Renderer>();
    r.shape = shape;
    r.size = size;
    r.setSharedMaterials(std::move(materials));
    return g;
}

namespace {

// Places a model under an optional parent; yaw is in degrees about the vertical axis.
GameObject& root(sd::Scene& s, GameObject* parent, const std::string& name, Vec3 pos, float yaw) {
    GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    return g;
}

// Dims or brightens the three colour channels and leaves alpha as it was.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

// ---- Cars ----------------------------------------------------------------------------------

GameObject& carBody(sd::Scene& s, GameObject& car, const CarStyle& st, const MaterialPtr& paint) {
    // Length runs along z with the front at +z, width along x with the left side at -x. The paint
    // is the caller's own material, so giving it a surface below changes it for whatever else
    // wears it.
    const float L = st.length, W = st.width;
    const WheelLayout& wl = st.wheels;
    // The paint is a clear coat (unless the caller chose another finish).
    if (paint && !paint->hasProperty("_Surface")) looks::setSurface(paint, looks::Surface::Paint);
    auto glass = mat("Glass", Color(0.08f, 0.12f, 0.18f));
    glass->setFloat("_Glossiness", 0.95f);
    auto trim = mat("Trim", Color(0.07f, 0.07f, 0.08f));
    auto chrome = mat("Chrome", Color(0.7f, 0.72f, 0.75f));
    chrome->setFloat("_Glossiness", 0.9f);
    auto head = mat("Headlight", Color(1, 0.97f, 0.85f), Color(0.9f, 0.85f, 0.7f));
    auto tail = mat("Taillight", Color(0.55f, 0.03f, 0.03f), Color(0.3f, 0.05f, 0.03f));
    // Heights stack up from the ground: clearance gives the underside, bodyHeight the shoulders
    // (top), and cabinHeight is added on top of those.
    const float bottom = st.groundY + st.clearance;
    const float top = bottom + st.bodyHeight;
    // Cabin length and offset are fractions of the car's length. For a 4 m car with 0.6 and -0.12,
    // the cabin is 2.4 long, centred at z = -0.48, and runs from -1.68 to 0.72, which leaves 1.28
    // for the bonnet.
    const float cabinLen = L * st.cabinLength;
    const float cabinZ = L * st.cabinOffset;
    const float cabinFront = cabinZ + cabinLen * 0.5f;
    const float cabinBack = cabinZ - cabinLen * 0.5f;
    // The body's sides sit inside the tyres' outer faces, so the tyres show beside it from
    // behind; the arches over them reach out to the tyres.
    const float side = std::min(W * 0.5f, wl.halfTrack + wl.width * 0.5f - 0.16f);
    const float bodyW = side * 2;
    // The cap keeps the glass narrower than the shoulders when the tyres have forced the body in.
    const float cabinW = std::min(W * st.cabinWidth, bodyW * 0.92f);

    // The lower body is the "Body" object's own renderer; every other part is its child, placed
    // relative to the car's origin.
    GameObject& body = s.create("Body", car);
    const float bodyY = bottom + st.bodyHeight * 0.5f;
    body.transform().setLocalPosition({0, bodyY, 0});
    auto& chassis = body.addComponent<sd::Renderer>();
    chassis.shape = MeshShape::Rounded;
    chassis.size = {bodyW, st.bodyHeight, L};
    // The paint has to stay first in this list, since code that recolours a car relies on it being
    // the first material.
    chassis.setSharedMaterials({paint, glass, trim, head});
    GameObject& parts = s.create("Parts", body);
    // Cancels the body's own height, so the y of each part counts from the car's origin. Without
    // it the parts would be off by bodyY.
    parts.transform().setLocalPosition({0, -bodyY, 0});
    // How far the rounded body reaches along z at (x, y): where parts sit flush on its ends.
    auto endZ = [&](float x, float y) {
        // Solves (x/a)^4 + (y/b)^4 + (z/c)^4 = 1 for z. For a headlight, x is 0.68 of the side and
        // y is 0.32 of the half height above the centre, so u is about 0.214 + 0.010 and a 4 m car
        // ends there at z = 2 * 0.776^0.25, about 1.88.
        float u = std::pow(std::fabs(x) / side, 4.0f) +
                  std::pow(std::fabs(y - bodyY) / (st.bodyHeight * 0.5f), 4.0f);
        // The clamp stops a point outside the outline from giving pow a negative base, which would
        // yield NaN; such a point gets 0.
        return L * 0.5f * std::pow(std::max(0.0f, 1 - u), 0.25f);
    };

    // Wheel arches: a painted half ring over each tyre, its feet at the wheel's centre.
    const float archR = wl.radius + 0.08f;
    // Same order as in wheels(): odd indices are on the right, the first two at the front.
    const char* archNames[] = {"Arch FL", "Arch FR", "Arch RL", "Arch RR"};
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 ? wl.halfTrack : -wl.halfTrack;
        part(s, parts, archNames[i], MeshShape::Arch,
             {x, wl.y + archR * 0.5f, i < 2 ? wl.frontZ : wl.rearZ},
             {wl.width + 0.08f, archR, archR * 2}, {paint});
    }
    // Sills between the arches.
    const float sillLen = wl.frontZ - wl.rearZ - archR * 2;
    // What is left between the arches may be too short for a sill, or even negative when the axles
    // are close. The piece is made 0.1 longer than the gap so its ends run under the arches.
    if (sillLen > 0.3f)
        for (float sx : {-1.0f, 1.0f})
            part(s, parts, sx < 0 ? "Sill L" : "Sill R", MeshShape::Rounded,
                 {sx * (side - 0.02f), bottom + 0.07f, (wl.frontZ + wl.rearZ) * 0.5f},
                 {0.14f, 0.14f, sillLen + 0.1f}, {trim});

    const float bonnetLen = L * 0.5f - cabinFront;
    // The centre and height are chosen so the bonnet's top lands exactly noseHeight above the
    // shoulders while 0.12 of it is sunk into the body. With a noseHeight of 0.08 it spans top -
    // 0.12 to top + 0.08.
    if (st.noseHeight > 0 && bonnetLen > 0.3f)
        part(s, parts, "Bonnet", MeshShape::Rounded,
             {0, top + st.noseHeight * 0.5f - 0.06f, cabinFront + bonnetLen * 0.45f},
             {bodyW * 0.84f, st.noseHeight + 0.12f, bonnetLen * 0.95f}, {paint});
    if (st.openTop) {
        // The negative pitch leans the top of the pane back towards the seats.
        part(s, parts, "Windscreen", MeshShape::Box, {0, top + st.cabinHeight * 0.3f, cabinFront - 0.1f},
             {cabinW, st.cabinHeight * 0.62f, 0.06f}, {glass}, Quat::euler(-35, 0, 0));
        for (float sx : {-1.0f, 1.0f}) {
            part(s, parts, sx < 0 ? "Seat L" : "Seat R", MeshShape::Rounded,
                 {sx * W * 0.2f, top + 0.2f, cabinZ - 0.2f}, {0.5f, 0.55f, 0.45f}, {trim});
        }
        part(s, parts, "RollBar", MeshShape::Bevel, {0, top + 0.3f, cabinBack + 0.1f}, {cabinW, 0.6f, 0.12f}, {trim});
    } else {
        // A rounded glasshouse sunk a little into the shoulders, under a painted roof panel
        // that leaves the raked screens front and back in glass.
        GameObject& cabin = part(s, parts, "Cabin", MeshShape::Rounded,
                                 {0, top + st.cabinHeight * 0.5f - 0.06f, cabinZ},
                                 {cabinW, st.cabinHeight + 0.08f, cabinLen}, {glass});
        // The roof hangs from the cabin, so its y counts from the cabin's centre. The panel's top
        // comes out at top + cabinHeight, 0.02 above the glass.
        part(s, cabin, "Roof", MeshShape::Rounded, {0, st.cabinHeight * 0.5f + 0.01f, -cabinLen * 0.06f},
             {cabinW * 0.86f, 0.1f, cabinLen * 0.58f}, {paint});
    }
    if (st.pickupBed) {
        // The bed fills the space behind the cabin, stopping 0.05 short of it and 0.1 short of the
        // tail, where the tailgate stands.
        const float bedLen = cabinBack + L * 0.5f - 0.15f;
        const float bedZ = -L * 0.5f + 0.1f + bedLen * 0.5f;
        part(s, parts, "BedFloor", MeshShape::Box, {0, top + 0.01f, bedZ},
             {bodyW * 0.88f, 0.02f, bedLen}, {trim});
        for (float sx : {-1.0f, 1.0f})
            part(s, parts, sx < 0 ? "BedSide L" : "BedSide R", MeshShape::Rounded,
                 {sx * (side - 0.07f), top + 0.12f, bedZ}, {0.12f, 0.34f, bedLen}, {paint});
        part(s, parts, "Tailgate", MeshShape::Rounded, {0, top + 0.12f, -L * 0.5f + 0.16f},
             {bodyW * 0.94f, 0.34f, 0.12f}, {paint});
    }

    // Bumpers, grille, lights and mirrors, flush with the rounded ends.
    const float bumperY = bottom + 0.1f;
    // The outline is the same front and back, so one endZ serves both bumpers and the sign picks
    // the end. Each centre lies 0.08 inside the outline and the piece is 0.3 deep, so it sticks
    // out by 0.07.
    for (float end : {1.0f, -1.0f})
        part(s, parts, end > 0 ? "Bumper F" : "Bumper R", MeshShape::Rounded,
             {0, bumperY, end * (endZ(0, bumperY) - 0.08f)}, {bodyW * 0.88f, 0.2f, 0.3f}, {trim});
    const float grilleY = bottom + st.bodyHeight * 0.45f;
    part(s, parts, "Grille", MeshShape::Rounded, {0, grilleY, endZ(0, grilleY) - 0.02f},
         {bodyW * 0.42f, st.bodyHeight * 0.26f, 0.08f}, {trim});
    const float lightX = side * 0.68f;
    const float headY = bottom + st.bodyHeight * 0.66f, tailY = bottom + st.bodyHeight * 0.7f;
    // Lights sit where endZ puts the surface at their own x and y. Moving a light sideways or up
    // means passing the new values to endZ as well, or it will float or sink.
    for (float sx : {-1.0f, 1.0f}) {
        const char* l = sx < 0 ? " L" : " R";
        part(s, parts, std::string("Headlight") + l, MeshShape::Rounded,
             {sx * lightX, headY, endZ(lightX, headY) - 0.03f}, {side * 0.42f, 0.12f, 0.1f},
             {head});
        // Tail lights glow dimly and brighten while the car brakes.
        GameObject& t = part(s, parts, std::string("Taillight") + l, MeshShape::Rounded,
                             {sx * lightX, tailY, -(endZ(lightX, tailY) - 0.03f)},
                             {side * 0.46f, 0.12f, 0.1f}, {tail});
        t.addComponent<sd::LookMotion>().brakeGlow = 5;
        if (!st.openTop)
            part(s, parts, std::string("Mirror") + l, MeshShape::Rounded,
                 {sx * (cabinW * 0.5f + 0.08f), top + 0.1f, cabinFront - 0.25f},
                 {0.16f, 0.1f, 0.18f}, {paint});
        part(s, parts, std::string("Exhaust") + l, MeshShape::Cylinder,
             {sx * side * 0.6f, bottom + 0.04f, -endZ(0, bottom) - 0.04f}, {0.09f, 0.22f, 0.09f},
             {chrome}, Quat::euler(90, 0, 0));
    }
    if (st.bonnetScoop && bonnetLen > 0.5f)
        part(s, parts, "Scoop", MeshShape::Bevel,
             {0, top + st.noseHeight + 0.08f, cabinFront + bonnetLen * 0.4f},
             {W * 0.28f, 0.14f, bonnetLen * 0.35f}, {trim});
    const float roofY = top + st.cabinHeight - 0.02f;
    const float roofZ = cabinZ + cabinLen * (-0.36f + 0.12f) * 0.5f;
    // The stripe colour's alpha is the switch: at 0 no stripes are built.
    if (st.stripe.a > 0) {
        auto stripe = mat("Stripe", st.stripe);
        for (float sx : {-1.0f, 1.0f}) {
            part(s, parts, sx < 0 ? "Stripe L" : "Stripe R", MeshShape::Box,
                 {sx * 0.2f, top + 0.006f, 0}, {0.22f, 0.012f, L * 0.9f}, {stripe});
            if (st.noseHeight > 0 && bonnetLen > 0.3f)
                part(s, parts, sx < 0 ? "BonnetStripe L" : "BonnetStripe R", MeshShape::Box,
                     {sx * 0.2f, top + st.noseHeight + 0.062f, cabinFront + bonnetLen * 0.45f},
                     {0.22f, 0.012f, bonnetLen * 0.7f}, {stripe});
            if (!st.openTop)
                part(s, parts, sx < 0 ? "RoofStripe L" : "RoofStripe R", MeshShape::Box,
                     {sx * 0.2f, roofY + 0.006f, roofZ}, {0.22f, 0.012f, cabinLen * 0.46f},
                     {stripe});
        }
    }
    if (st.roofLamps && !st.openTop) {
        part(s, parts, "LampBar", MeshShape::Box, {0, roofY + 0.05f, roofZ + cabinLen * 0.18f}, {cabinW * 0.8f, 0.06f, 0.1f}, {trim});
        auto lamp = mat("RallyLamp", Color(1, 1, 0.9f), Color(0.8f, 0.8f, 0.6f));
        // Subtracting 1.5 centres the four lamps: they stand at -0.33, -0.11, 0.11 and 0.33 of the
        // cabin's width.
        for (int i = 0; i < 4; ++i)
            part(s, parts, "Lamp " + std::to_string(i + 1), MeshShape::Disc,
                 {(static_cast<float>(i) - 1.5f) * cabinW * 0.22f, roofY + 0.16f, roofZ + cabinLen * 0.2f}, {0.2f, 0.2f, 0.08f},
                 {lamp});
    }
    // The bar's base is 0.08 high, so a centre 0.06 above roofY rests its underside on the roof
    // panel, whose top is 0.02 above roofY.
    if (st.lightBar && !st.openTop) policeLightBar(s, parts, {0, roofY + 0.06f, roofZ}, cabinW * 0.8f);
    // Returns the object whose own renderer carries the paint, not the car it was given.
    return body;
}

// Hangs the wheels on the car itself, not on its body, and returns them in the order front left,
// front right, rear left, rear right. Callers that index the result depend on that order. The
// pointers do not own the wheels.
std::vector<GameObject*> wheels(sd::Scene& s, GameObject& car, const WheelLayout& w, Color rim) {
    auto tyre = mat("Tyre", Color(0.06f, 0.06f, 0.065f));
    auto rimMat = mat("Rim", rim);
    rimMat->setFloat("_Glossiness", 0.8f);
    auto spokes = mat("Spokes", scaled(rim, 0.55f));
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i) {
        Vec3 pos{i % 2 ? w.halfTrack : -w.halfTrack, w.y, i < 2 ? w.frontZ : w.rearZ};
        // The axle lies along x, so the tyre's width comes first and its diameter fills the other
        // two sizes. The material order is tyre, rim, spokes.
        out.push_back(&part(s, car, names[i], MeshShape::Wheel, pos, {w.width, w.radius * 2, w.radius * 2},
                            {tyre, rimMat, spokes}));
    }
    return out;
}

GameObject& policeLightBar(sd::Scene& s, GameObject& parent, Vec3 pos, float width) {
    GameObject& bar = s.create("LightBar", parent);
    bar.transform().setLocalPosition(pos);
    part(s, bar, "Base", MeshShape::Bevel, {0, 0, 0}, {width, 0.08f, 0.28f}, {mat("LightBarBase", Color(0.1f, 0.1f, 0.1f))});
    struct Half {
        const char* name;
        float side;
        Color color;
        float phase;
    } halves[] = {{"Red", -1, Color(1, 0.1f, 0.1f), 0}, {"Blue", 1, Color(0.15f, 0.3f, 1), 0.5f}};
    // Each lamp is 0.46 of the bar's width and centred a quarter of it from the middle, so on a
    // bar 1 wide the red one covers -0.48 to -0.02 and the blue one mirrors it, with a small gap
    // between. They blink with the same period and differ in phase.
    for (const Half& h : halves) {
        GameObject& lamp = part(s, bar, h.name, MeshShape::Bevel, {h.side * width * 0.25f, 0.09f, 0},
                                {width * 0.46f, 0.12f, 0.24f}, {mat(std::string("LightBar") + h.name, scaled(h.color, 0.6f), h.color)});
        auto& blink = lamp.addComponent<sd::LookMotion>();
        blink.blinkPeriod = 0.5f;
        blink.blinkPhase = h.phase;
    }
    return bar;
}

// ---- Town ----------------------------------------------------------------------------------

GameObject& building(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, const BuildingStyle& st) {
    GameObject& b = root(s, parent, "Building", pos, yaw);
    // Zero or negative floors become 1 and anything above 12 becomes 12, which bounds the number
    // of pieces. The height must come from this clamped count, not from st.floors, or the roof
    // would float over the walls.
    const int floors = std::clamp(st.floors, 1, 12);
    const float fh = st.floorHeight, h = fh * static_cast<float>(floors);
    const float w = st.width, d = st.depth;
    auto wall = mat("Wall", st.wall);
    // Black emission makes mat() leave the property unset, so unlit windows do not glow.
    auto glass = mat("Windows", st.glass, st.litWindows ? Color(0.55f, 0.48f, 0.3f) : Color(0, 0, 0, 1));
    auto dark = mat("Door", Color(0.12f, 0.12f, 0.14f));
    auto roof = mat("Roof", st.roofColor);
    if (st.roof == RoofKind::Flat) {
        // A glazed core; floor slabs round it leave a band of windows on every floor.
        part(s, b, "Core", MeshShape::Box, {0, h * 0.5f, 0}, {w - 0.4f, h, d - 0.4f}, {glass});
        // Each slab covers the lowest metre of its floor. With floors 3.5 high, the core's glass
        // shows from 1 to 3.5, set back 0.2 behind the slab's face.
        for (int f = 0; f < floors; ++f)
            part(s, b, "Floor " + std::to_string(f + 1), MeshShape::Box, {0, fh * static_cast<float>(f) + 0.5f, 0},
                 {w, 1.0f, d}, {wall});
        part(s, b, "Parapet", MeshShape::Box, {0, h + 0.4f, 0}, {w, 0.8f, d}, {wall});
        // Ends 0.03 above the parapet block and 0.4 in from its edges, so the roof colour shows
        // inside a rim of wall. At equal heights the two faces would flicker.
        part(s, b, "RoofTop", MeshShape::Box, {0, h + 0.81f, 0}, {w - 0.8f, 0.04f, d - 0.8f}, {roof});
        part(s, b, "Plant", MeshShape::Bevel, {w * 0.18f, h + 1.5f, -d * 0.15f}, {w * 0.28f, 1.4f, d * 0.25f}, {wall});
        part(s, b, "Tank", MeshShape::Cylinder, {-w * 0.25f, h + 1.6f, d * 0.15f}, {1.6f, 1.6f, 1.6f}, {roof});
        // The pillars reach 0.1 beyond the corners, so they stand out from the floor slabs instead
        // of sharing a face with them.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                part(s, b, "Pillar", MeshShape::Box, {sx * (w * 0.5f - 0.3f), h * 0.5f, sz * (d * 0.5f - 0.3f)},
                     {0.8f, h, 0.8f}, {wall});
        // Mullions on the long faces split the bands into windows.
        int n = std::max(1, static_cast<int>(w / 4.0f));
        // Only the inner divisions get a mullion, as the pillars close the ends. A front 14 wide
        // has 3 bays and mullions at x = -2.33 and 2.33; one narrower than 8 has a single bay and
        // none.
        for (int i = 1; i < n; ++i) {
            float x = -w * 0.5f + w * static_cast<float>(i) / static_cast<float>(n);
            for (float sz : {-1.0f, 1.0f})
                part(s, b, "Mullion", MeshShape::Box, {x, h * 0.5f, sz * (d * 0.5f - 0.1f)}, {0.3f, h, 0.25f}, {wall});
        }
        part(s, b, "Entrance", MeshShape::Box, {0, 1.4f, d * 0.5f - 0.05f}, {3.0f, 2.8f, 0.3f}, {dark});
        part(s, b, "Canopy", MeshShape::Box, {0, 3.0f, d * 0.5f + 0.6f}, {4.0f, 0.2f, 1.4f}, {roof});
    } else {
        part(s, b, "Walls", MeshShape::Box, {0, h * 0.5f, 0}, {w, h, d}, {wall});
        const float roofH = std::min(w, d) * 0.4f;
        // The roof is turned a quarter, so depth and width swap places in its size. The extra 0.6
        // gives eaves of 0.3 on each side.
        part(s, b, "Roof", MeshShape::Roof, {0, h + roofH * 0.5f, 0}, {d + 0.6f, roofH, w + 0.6f}, {roof},
             Quat::euler(0, 90, 0));
        int n = std::max(1, static_cast<int>(w / 3.5f));
        for (int f = 0; f < floors; ++f)
            for (int i = 0; i < n; ++i) {
                float x = -w * 0.5f + w * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                // This comes before the loop over the two faces, so the bay is left without a
                // window at the back as well as the front.
                if (f == 0 && n > 1 && i == n / 2) continue;  // the door's place
                for (float sz : {-1.0f, 1.0f})
                    part(s, b, "Window", MeshShape::Box, {x, fh * static_cast<float>(f) + fh * 0.55f, sz * d * 0.5f},
                         {1.2f, 1.4f, 0.12f}, {glass});
            }
        // Uses the window formula for bay n / 2 and must stay in step with the skip above. At
        // width 10.5 there are 3 bays and the door is at x = 0; at 14 there are 4 and it is at
        // 1.75, off centre.
        part(s, b, "Door", MeshShape::Box, {n > 1 ? -w * 0.5f + w * (static_cast<float>(n / 2) + 0.5f) / static_cast<float>(n) : 0,
                                           1.1f, d * 0.5f},
             {1.1f, 2.2f, 0.14f}, {dark});
    }
    return b;
}

GameObject& tree(sd::Scene& s, GameObject* parent, Vec3 pos, float h, TreeKind kind) {
    // Taken from the position instead of a random number, so a layout looks the same each time it
    // is built: a tree at x = 10, z = 5 is turned 85 degrees.
    GameObject& t = root(s, parent, "Tree", pos, pos.x * 7.0f + pos.z * 3.0f);  // each one turned its own way
    auto bark = mat("Bark", Color(0.36f, 0.25f, 0.16f));
    if (kind == TreeKind::Pine) {
        part(s, t, "Trunk", MeshShape::Cylinder, {0, h * 0.15f, 0}, {h * 0.06f, h * 0.3f, h * 0.06f}, {bark});
        auto needles = mat("Needles", Color(0.13f, 0.38f, 0.18f));
        for (int i = 0; i < 3; ++i) {
            float fi = static_cast<float>(i);
            // Each cone is narrower and shorter than the one below and starts beneath that one's
            // tip, so no trunk shows between them. A tree 10 high has cones from 2.2 to 6.4, 4.2
            // to 7.9 and 6.2 to 9.4.
            float dia = h * (0.56f - 0.13f * fi), tall = h * (0.42f - 0.05f * fi);
            part(s, t, "Crown " + std::to_string(i + 1), MeshShape::Cone, {0, h * (0.22f + 0.2f * fi) + tall * 0.5f, 0},
                 {dia, tall, dia}, {needles});
        }
    } else {
        part(s, t, "Trunk", MeshShape::Cylinder, {0, h * 0.25f, 0}, {h * 0.08f, h * 0.5f, h * 0.08f}, {bark});
        auto leaves = mat("Leaves", Color(0.25f, 0.5f, 0.2f));
        // The crown's underside is at 0.345 of the height and the trunk goes up to 0.5, so the
        // trunk ends inside the leaves.
        part(s, t, "Crown", MeshShape::Sphere, {0, h * 0.62f, 0}, {h * 0.62f, h * 0.55f, h * 0.62f}, {leaves});
        // Set off the trunk's axis, which is what makes the yaw visible on an otherwise round
        // tree.
        part(s, t, "Crown 2", MeshShape::Sphere, {h * 0.14f, h * 0.78f, h * 0.08f}, {h * 0.38f, h * 0.34f, h * 0.38f},
             {leaves});
    }
    return t;
}

// The pole stands at pos and the arm reaches out 1.6 along local +z, so yaw has to turn +z towards
// the road.
GameObject& streetLight(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float h, bool lit) {
    GameObject& l = root(s, parent, "StreetLight", pos, yaw);
    auto metal = mat("Pole", Color(0.32f, 0.34f, 0.36f));
    part(s, l, "Foot", MeshShape::Cylinder, {0, 0.3f, 0}, {0.32f, 0.6f, 0.32f}, {metal});
    part(s, l, "Pole", MeshShape::Cylinder, {0, h * 0.5f, 0}, {0.16f, h, 0.16f}, {metal});
    part(s, l, "Arm", MeshShape::Box, {0, h - 0.05f, 0.8f}, {0.1f, 0.1f, 1.6f}, {metal});
    part(s, l, "Head", MeshShape::Bevel, {0, h - 0.1f, 1.55f}, {0.45f, 0.16f, 0.8f}, {metal});
    part(s, l, "Lamp", MeshShape::Box, {0, h - 0.19f, 1.55f}, {0.34f, 0.03f, 0.62f},
         {mat("Lamp", Color(1, 0.95f, 0.8f), lit ? Color(1, 0.9f, 0.65f) : Color(0.35f, 0.33f, 0.3f))});
    // An unlit lamp keeps a faint emission but gets no Light. The light hangs below the head, so
    // the head is not between it and the ground, and its range grows with the pole: 17.6 for a
    // height of 8.
    if (lit) {
        GameObject& glow = s.create("Light", l);
        glow.transform().setLocalPosition({0, h - 0.6f, 1.55f});
        auto& light = glow.addComponent<sd::Light>();
        light.lightType = sd::LightType::Point;
        light.color = Color(1, 0.85f, 0.6f);
        light.range = h * 2.2f;
        light.intensity = 1.3f;
    }
    return l;
}

// Runs along local z, centred on pos.
GameObject& barrier(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float length) {
    GameObject& b = root(s, parent, "Barrier", pos, yaw);
    auto post = mat("Post", Color(0.5f, 0.52f, 0.55f));
    auto red = mat("BarrierRed", Color(0.85f, 0.1f, 0.08f));
    auto white = mat("BarrierWhite", Color(0.92f, 0.92f, 0.92f));
    const float block = 3.0f;
    int n = std::max(1, static_cast<int>(std::round(length / block)));
    // The blocks are stretched or squeezed to fill the length exactly: 10 gives 3 blocks of 3.33,
    // and a length of 1 still gives one block. There is one more post than rails, so both ends are
    // held.
    float step = length / static_cast<float>(n);
    for (int i = 0; i <= n; ++i)
        part(s, b, "Post", MeshShape::Box, {0, 0.45f, -length * 0.5f + step * static_cast<float>(i)}, {0.14f, 0.9f, 0.14f},
             {post});
    for (int i = 0; i < n; ++i)
        part(s, b, "Rail", MeshShape::Bevel, {0, 0.7f, -length * 0.5f + step * (static_cast<float>(i) + 0.5f)},
             {0.22f, 0.34f, step}, {i % 2 ? white : red});
    return b;
}

// Climbs towards local +z, with pos at ground level under the middle of the deck.
GameObject& ramp(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float width, float height, float length) {
    GameObject& r = root(s, parent, "Ramp", pos, yaw);
    const Quat up = Quat::euler(0, 180, 0);  // the wedge rises towards -z; turned, towards +z
    part(s, r, "Deck", MeshShape::Wedge, {0, height * 0.5f, 0}, {width, height, length},
         {mat("RampDeck", Color(0.95f, 0.7f, 0.1f))}, up);
    auto red = mat("RampRail", Color(0.85f, 0.12f, 0.1f));
    // The rails share the deck's foot but are 0.24 higher at the top end, so they rise gradually
    // out of the deck towards the lip.
    for (float side : {-1.0f, 1.0f})
        part(s, r, side < 0 ? "Rail L" : "Rail R", MeshShape::Wedge, {side * (width * 0.5f + 0.12f), height * 0.5f + 0.12f, 0},
             {0.24f, height + 0.24f, length}, {red}, up);
    // Dark chevron bars across the deck, lying on its slope.
    const float slope = std::atan2(height, length) * sd::kRad2Deg;
    auto dark = mat("RampStripe", Color(0.1f, 0.1f, 0.12f));
    for (int i = 1; i <= 4; ++i) {
        // The same t drives height and z, which keeps the bars on the slope. On a ramp 2 high and
        // 10 long the first bar is at y = 0.42, z = -3, pitched 11.3 degrees; the minus sign tips
        // its +z side up.
        float t = static_cast<float>(i) / 5.0f;
        part(s, r, "Stripe " + std::to_string(i), MeshShape::Box, {0, height * t + 0.02f, -length * 0.5f + length * t},
             {width * 0.9f, 0.02f, length * 0.06f}, {dark}, Quat::euler(-slope, 0, 0));
    }
    part(s, r, "Lip", MeshShape::Bevel, {0, height - 0.05f, length * 0.5f - 0.15f}, {width, 0.14f, 0.3f}, {red});
    return r;
}

GameObject& finishArch(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float width, float height) {
    GameObject& a = root(s, parent, "FinishArch", pos, yaw);
    auto pillar = mat("ArchPillar", Color(0.9f, 0.15f, 0.12f));
    auto black = mat("Chequer Black", Color(0.05f, 0.05f, 0.05f));
    auto white = mat("Chequer White", Color(0.95f, 0.95f, 0.95f), Color(0.25f, 0.25f, 0.25f));
    auto lamp = mat("ArchLamp", Color(1, 0.9f, 0.5f), Color(1, 0.8f, 0.3f));
    // A pillar is 1 wide, so its inner face stands 0.2 outside half the width and the opening is
    // width + 0.4.
    const float px = width * 0.5f + 0.7f;
    for (float side : {-1.0f, 1.0f}) {
        part(s, a, side < 0 ? "Pillar L" : "Pillar R", MeshShape::Bevel, {side * px, height * 0.5f, 0}, {1.0f, height, 1.0f},
             {pillar});
        part(s, a, side < 0 ? "Lamp L" : "Lamp R", MeshShape::Sphere, {side * px, height + 0.9f, 0}, {0.7f, 0.7f, 0.7f}, {lamp});
    }
    // The banner: two rows of chequers spanning the pillars.
    const float span = 2 * px + 1.0f;
    // The cell size is adjusted so that whole cells span the pillars' outer faces. A width of 11
    // gives a span of 13.4, 17 columns and cells of 0.788. Cells are square, so the lower row
    // hangs about 0.19 below the given height.
    int cols = std::max(4, static_cast<int>(std::round(span / 0.8f)));
    float cell = span / static_cast<float>(cols);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < cols; ++c)
            part(s, a, "Chequer", MeshShape::Box,
                 {-span * 0.5f + cell * (static_cast<float>(c) + 0.5f), height + 0.2f + cell * static_cast<float>(row), 0},
                 {cell, cell, 0.5f}, {(row + c) % 2 ? white : black});
    return a;
}

GameObject& coin(sd::Scene& s, GameObject* parent, Vec3 pos, float diameter) {
    GameObject& c = root(s, parent, "CoinModel", pos, 0);
    // Motion sits on the root so that rim and face turn and bob together.
    auto& spin = c.addComponent<sd::LookMotion>();
    spin.spinSpeed = 150;
    spin.bobHeight = 0.25f;
    spin.bobPeriod = 1.6f;
    auto gold = mat("Gold", Color(1, 0.78f, 0.15f), Color(0.45f, 0.3f, 0.0f));
    gold->setFloat("_Glossiness", 0.8f);
    part(s, c, "Rim", MeshShape::Disc, {}, {diameter, diameter, diameter * 0.14f}, {gold});
    // Narrower than the rim but thicker, so it stands out on both sides: by 0.02 each for a coin 1
    // across.
    part(s, c, "Face", MeshShape::Disc, {}, {diameter * 0.7f, diameter * 0.7f, diameter * 0.18f},
         {mat("GoldFace", Color(1, 0.88f, 0.35f), Color(0.55f, 0.42f, 0.08f))});
    return c;
}

GameObject& savePoint(sd::Scene& s, GameObject* parent, Vec3 pos, float yaw, float width, float height) {
    GameObject& p = root(s, parent, "SavePointModel", pos, yaw);
    auto& pulse = p.addComponent<sd::LookMotion>();
    pulse.pulsePeriod = 1.4f;
    auto post = mat("SavePost", Color(0.85f, 0.88f, 0.9f));
    auto glow = mat("SaveGlow", Color(0.3f, 1, 0.5f), Color(0.15f, 0.8f, 0.35f));
    auto gate = mat("SaveGate", Color(0.3f, 1, 0.5f, 0.28f), Color(0.05f, 0.35f, 0.12f));
    // The posts stand outside the given width, their inner faces 0.1 clear of the gate, so the
    // full width stays open to drive through.
    for (float side : {-1.0f, 1.0f}) {
        part(s, p, side < 0 ? "Post L" : "Post R", MeshShape::Bevel, {side * (width * 0.5f + 0.3f), height * 0.5f, 0},
             {0.4f, height, 0.4f}, {post});
        part(s, p, side < 0 ? "Lamp L" : "Lamp R", MeshShape::Sphere, {side * (width * 0.5f + 0.3f), height + 0.35f, 0},
             {0.7f, 0.7f, 0.7f}, {glow});
    }
    part(s, p, "Gate", MeshShape::Box, {0, height * 0.5f, 0}, {width, height, 0.08f}, {gate});
    // Its underside is 0.005 above the ground, which keeps it from flickering against the road.
    part(s, p, "Line", MeshShape::Box, {0, 0.02f, 0}, {width, 0.03f, 0.6f}, {glow});
    return p;
}

void roadMarkings(sd::Scene& s, GameObject& road, float width, float length, float thickness, bool kerbRed, bool lines,
                  bool kerbs, bool slopedKerbs) {
    // The road's origin is the middle of its slab, so markings start half a thickness up.
    const float top = thickness * 0.5f;
    // Flat paint casts no shadow worth a draw.
    auto flat = [](GameObject& g) { g.getComponent<sd::Renderer>()->castShadows = false; };
    auto paint = mat("RoadPaint", Color(0.92f, 0.92f, 0.88f));
    for (float side : {-1.0f, 1.0f})
        if (lines)
            flat(part(s, road, side < 0 ? "EdgeLine L" : "EdgeLine R", MeshShape::Box,
                      {side * (width * 0.5f - 1.0f), top + 0.01f, 0}, {0.16f, 0.02f, length}, {paint}));
    const float dash = 3.0f, gap = 5.0f;
    // Only whole dash-and-gap steps of 8 are laid, starting from the -z end. A road 20 long gets 2
    // dashes, at z = -6 and 2, and its last 4 stay bare; one shorter than 8 gets none.
    int n = lines ? static_cast<int>(length / (dash + gap)) : 0;
    for (int i = 0; i < n; ++i)
        flat(part(s, road, "Dash", MeshShape::Box,
                  {0, top + 0.01f, -length * 0.5f + (dash + gap) * (static_cast<float>(i) + 0.5f)}, {0.16f, 0.02f, dash},
                  {paint}));
    // Kerbs in red and white blocks (at most 8 a side; a short piece is one block).
    if (!kerbs) return;
    // Anything added from here on is built only for roads with kerbs.
    auto red = mat("KerbRed", Color(0.78f, 0.14f, 0.12f));
    auto white = mat("KerbWhite", Color(0.9f, 0.9f, 0.9f));
    // A road 3 long has one block, 20 has 4 blocks of 5, and 100 has 8 blocks of 12.5. kerbRed
    // sets the colour of the first block at the -z end, so after an odd number of blocks the next
    // road piece needs the opposite value to carry on the pattern.
    int blocks = std::clamp(static_cast<int>(length / 5.0f), 1, 8);
    float block = length / static_cast<float>(blocks);
    const float kerbWidth = 0.6f, kerbHeight = 0.12f;
    // A sloped kerb is tilted about the road's length so its top rises from the road's surface
    // on the inside to kerbHeight at the edge.
    const float tilt = slopedKerbs ? std::asin(kerbHeight / kerbWidth) : 0.0f;
    // With these sizes the tilt is 11.5 degrees and the centre comes out about 0.001 above the
    // road. The inner top edge is then level with the surface and the outer one 0.12 above it, so
    // a car meets no step. Multiplying the roll by side below lifts the outer edge on both sides.
    const float centreY = slopedKerbs ? top - kerbHeight * 0.5f * std::cos(tilt) + kerbWidth * 0.5f * std::sin(tilt)
                                      : top + kerbHeight * 0.5f;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < blocks; ++i)
            part(s, road, side < 0 ? "Kerb L" : "Kerb R", MeshShape::Bevel,
                 {side * (width * 0.5f - kerbWidth * 0.5f), centreY,
                  -length * 0.5f + block * (static_cast<float>(i) + 0.5f)},
                 {kerbWidth, kerbHeight, block}, {(i % 2 == 0) == kerbRed ? red : white},
                 Quat::euler(0, 0, side * tilt * sd::kRad2Deg));
}

}  // namespace content::models

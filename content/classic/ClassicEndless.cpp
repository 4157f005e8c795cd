/*
 * Builds a scene whose road is put together from piece templates instead of a fixed level. Each
 * plan runs through RoadBuilder into a template, and EndlessRoad receives the templates with their
 * turn angles, the start piece, the fail volume and two labels. buildClassicStage has to run
 * first, since it supplies the manager and the canvas used afterwards.
 */
#include <string>

#include "content/classic/ClassicCars.h"
#include "content/classic/ClassicLevels.h"
#include "content/classic/ClassicScenes.h"
#include "content/classic/ClassicStage.h"
#include "content/ui/UiBuilder.h"
#include "track/EndlessRoad.h"
#include "track/PlayerDetection.h"

namespace content::classic {

namespace {

// turn is written by hand and not computed from steps, so it has to change along with the curves:
// Gentle Left pairs -25 with L(25, 45).
struct PiecePlan {
    const char* name;
    float turn;  // degrees, right positive
    std::vector<Step> steps;
};

// The easy pieces first: the run starts on them before the jumps, hurdles and sharp bends join.
const std::vector<PiecePlan> kPieces = {
    {"Straight", 0, {C(5), S(40)}},
    {"Gentle Left", -25, {S(10), C(4), L(25, 45), S(10)}},
    {"Gentle Right", 25, {S(10), C(4), R(25, 45), S(10)}},
    {"Hurdles", 0, {S(15), H(3), S(40)}},
    {"Jump", 0, {S(15), U(20, 2), G(8, 2), S(25), C(4), S(15)}},
    {"Narrow", 0, {W(9), C(6), S(50)}},
    {"Hill", 0, {C(3), U(25, 3), C(3), D(25, 3), S(10)}},
    {"Sharp Left", -45, {S(10), L(45, 55), S(10)}},
    {"Sharp Right", 45, {S(10), R(45, 55), S(10)}},
    {"Jump And Hurdles", 0, {S(15), U(22, 3), G(9, 3), S(20), H(4), S(30)}},
};

// A piece template: the road, "End" where the next piece joins, "Route" along its middle.
sd::GameObject& buildPiece(sd::Scene& s, const std::string& name, std::span<const Step> steps, bool rails,
                           const RoadLook& look) {
    sd::GameObject& piece = s.createTemplate(name);
    RoadBuilder road(s, piece, look);
    // Added ahead of the plan so that the rail setting is in place before the first stretch of
    // road.
    road.add(Rails(rails));
    road.add(steps);
    sd::GameObject& end = s.create("End", piece);
    // Cursor and heading are read after the last step, when they describe the far end of the
    // piece; read earlier, they would make the next piece join in the wrong place.
    end.transform().setLocalPosition(road.cursor());
    end.transform().setLocalRotation(sd::Quat::euler(0, road.heading(), 0));
    sd::GameObject& route = s.create("Route", piece);
    for (size_t i = 0; i < road.waypoints().size(); ++i)
        s.create("WP " + std::to_string(i), route).transform().setLocalPosition(road.waypoints()[i]);
    return piece;
}

}  // namespace

void buildClassicEndless(sd::Scene& s) {
    Stage stage = buildClassicStage(s, true);
    GameManager& gm = *stage.manager;
    gm.carsStatsValue = buildClassicRoster(s, [](sd::GameObject& car) { car.addComponent<PlayerDetection>(); });

    const RoadLook look;
    sd::GameObject& roadObj = s.create("EndlessRoad");
    auto& road = roadObj.addComponent<EndlessRoad>();
    road.manager = sd::Ref<GameManager>(&gm);
    const Step start[] = {S(40), C(3), S(30)};
    sd::GameObject& first = buildPiece(s, "Start", start, true, look);
    s.create("StartPoint", first).transform().setLocalPosition({0, 0.8f, 5});
    road.startPiece = sd::Ref<sd::GameObject>(&first);
    for (const PiecePlan& p : kPieces) {
        // The two lists are parallel: pieceTurns[i] belongs to pieces[i], so both grow in the same
        // pass.
        road.pieces.emplace_back(&buildPiece(s, p.name, p.steps, false, look));
        road.pieceTurns.push_back(p.turn);
    }
    road.failVolume = sd::Ref<sd::GameObject>(&failVolume(s, nullptr, {0, -kFailDepth, 0}, {400, 6, 400}));

    // The distance stays on screen over the failed panel: it is the run's score.
    auto& distance = ui::label(s, *stage.canvas, "Distance", {0, 470}, {600, 100}, "0 m", 72);
    road.distanceLabel = sd::Ref<sd::Text>(&distance);
    auto& best = ui::label(s, *stage.canvas, "Best", {0, 400}, {600, 60}, "", 40, sd::Color(1.0f, 0.8f, 0.15f));
    road.bestLabel = sd::Ref<sd::Text>(&best);
}

}  // namespace content::classic

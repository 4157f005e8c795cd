/*
 * Builds every level of the classic plan table up front, each one inactive, and hands them to the
 * game manager together with the car roster.
 */
#include <string>

#include "content/classic/ClassicCars.h"
#include "content/classic/ClassicLevels.h"
#include "content/classic/ClassicScenes.h"
#include "content/classic/ClassicStage.h"
#include "content/ui/UiBuilder.h"
#include "track/PlayerDetection.h"

namespace content::classic {

void buildClassicGamePlay(sd::Scene& s) {
    Stage stage = buildClassicStage(s);
    GameManager& gm = *stage.manager;
    gm.carsStatsValue = buildClassicRoster(s, [](sd::GameObject& car) { car.addComponent<PlayerDetection>(); });

    const RoadLook look;  // materials shared by every level
    auto plans = classicLevelPlans();
    for (size_t i = 0; i < plans.size(); ++i) {
        BuiltLevel level = buildClassicLevel(s, static_cast<int>(i), plans[i], look);
        // The level's name over the driving interface, shown with the level.
        sd::GameObject& title = ui::canvas(s, "TitleCanvas");
        // The level root is inactive at this point, so hanging the canvas on it keeps the title
        // hidden until the level is switched on.
        title.transform().setParent(&level.root->transform());
        ui::label(s, title, "Title", {0, 480}, {700, 90}, "Level " + std::to_string(i + 1), 60);
        // Levels and startPosition share one index, so add to both or to neither.
        gm.Levels.emplace_back(level.root);
        gm.startPosition.emplace_back(level.start);
    }
}

}  // namespace content::classic

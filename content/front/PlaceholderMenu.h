#pragma once
// Stand-ins for the front-end screens until they are built: the splash goes on to the main
// menu, and the main menu starts a stunt level, car attack or the test drive the way the level
// selection and the garage would (the same preference keys, then the gameplay scene).
#include "platform/core/Object.h"

namespace content {

class PlaceholderSplash : public sd::Behaviour {
    SD_COMPONENT(PlaceholderSplash, sd::Behaviour)
public:
    float seconds = 3;
    void start() override;
    void next();
    static void describe(sd::Describe<PlaceholderSplash>& d) {
        d.field("seconds", &PlaceholderSplash::seconds).op("next", &PlaceholderSplash::next);
    }
};

class PlaceholderMenu : public sd::Behaviour {
    SD_COMPONENT(PlaceholderMenu, sd::Behaviour)
public:
    int level = 0;  // stunt level index to start
    void start() override;
    void playStunt();
    void playCarAttack();
    void testDrive();
    void nextLevel();
    void previousLevel();
    static void describe(sd::Describe<PlaceholderMenu>& d) {
        d.field("level", &PlaceholderMenu::level)
            .op("playStunt", &PlaceholderMenu::playStunt)
            .op("playCarAttack", &PlaceholderMenu::playCarAttack)
            .op("testDrive", &PlaceholderMenu::testDrive)
            .op("nextLevel", &PlaceholderMenu::nextLevel)
            .op("previousLevel", &PlaceholderMenu::previousLevel);
    }

private:
    void play(int modes);
    void refresh();
};

// Scene builders of the stand-in screens.
void buildPlaceholderSplash(sd::Scene& s);
void buildPlaceholderMainMenu(sd::Scene& s);

}  // namespace content

#pragma once
// Damage of a police car in the mode scene: every ram by the player's car takes a tenth of
// the health bar; an empty bar takes the car down, lights one more wanted star, pays 100
// "Cash" and shows the takedown notice.
#include "platform/core/Engine.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "platform/ui/Image.h"
#include "track/WantedStars.h"

class Gamplay;

class HealthBar : public sd::Behaviour {
    SD_COMPONENT(HealthBar, sd::Behaviour)
  public:
    sd::Ref<sd::Renderer> carBody;
    sd::Ref<sd::GameObject> Blast;
    sd::Ref<sd::Image> Health;
    bool dead = false;

    void start() override;
    void onCollisionEnter(const sd::Collision& c) override;

    static void describe(sd::Describe<HealthBar>& d) {
        d.field("carBody", &HealthBar::carBody)
            .field("Blast", &HealthBar::Blast)
            .field("Health", &HealthBar::Health)
            .field("dead", &HealthBar::dead);
    }

  private:
    void takeDown();
    sd::Ref<Gamplay> game;
    sd::InterfaceRef<WantedStars> _policestar;  // the scene's wanted stars
};

// Switches off the engine of a car: its car controller and every driver of CAR that has an
// engine (EngineSwitch, the police driver).
void switchEngineOff(sd::GameObject& car);

// Blackens materials 0 and 1 of RENDERER, colour and emission alike (a burnt-out wreck).
void burnOut(sd::Renderer& renderer);

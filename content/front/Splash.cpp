/*
 * Assembles the splash scene: first the ad mediator, the sound manager and the promotion table,
 * then the SplashPanel component and a static picture with title and loading text. Nothing drawn
 * here is passed to SplashPanel, so the visuals can change without touching it.
 */
#include "content/front/AdMediator.h"
#include "content/front/FrontLook.h"
#include "content/front/FrontScenes.h"
#include "content/front/Pictures.h"
#include "content/front/RewardPanels.h"
#include "frontend/SplashPanel.h"
#include "platform/ui/RawImage.h"

namespace content {

using sd::Color;
using sd::GameObject;
using namespace content::front;

namespace {

// The title art: a road ramping up into the sky with a car taking off from it.
void titleArt(sd::Scene& s, GameObject& parent) {
    GameObject& art = ui::box(s, parent, "TitleArt", {0, -170}, {1500, 420});
    auto& image = art.addComponent<sd::RawImage>();
    image.texture = titleArtTexture();
    // The art is decoration and must not catch pointer input.
    image.raycastTarget = false;
}

}  // namespace

void buildSplash(sd::Scene& s) {
    addAdMediator(s);
    addSoundManager(s);
    addPromotionTable(s);
    s.create("Splash").addComponent<SplashPanel>();
    GameObject& c = ui::canvas(s);
    // The background is created first so that the sky, the texts and the art lie over it.
    ui::panel(s, c, "Background", kBackdrop);
    ui::image(s, c, "Sky", {0, 140}, {1920, 800}, Color(0.1f, 0.25f, 0.5f, 1)).raycastTarget = false;
    ui::label(s, c, "Title", {0, 300}, {1500, 200}, "STUNT DRIVE", 150, Color(1, 1, 1, 1));
    ui::label(s, c, "Tagline", {0, 170}, {1500, 80}, "Stunts on roads in the sky", 52, kSubtle);
    titleArt(s, c);
    ui::label(s, c, "Loading", {0, -470}, {800, 60}, "Loading...", 40, kSubtle);
}

}  // namespace content

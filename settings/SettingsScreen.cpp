/*
 * Connects the settings buttons to the preferences, the quality and audio services and the car
 * system. start reads the current choices and shows them; the button handlers change a choice and
 * then update its looks. Every look change goes through the look helper, which shows one of an
 * option's two objects and hides the other.
 */
#include "settings/SettingsScreen.h"

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/look/QualitySettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Show.h"
#include "play/Singletons.h"
#include "settings/QualityChoice.h"

SD_REGISTER(SettingsScreen)
SD_REGISTER(TK_GraphicSetting)
SD_REGISTER(graphics_chnager)

using sd::car::MobileControl;

namespace {

// Entry 0 is the selected look and entry 1 the unselected one; the size checks let an option have
// fewer.
void look(const SettingsScreen::Looks& option, bool selected) {
    if (option.size() > 0) tk::setActive(option[0], selected);
    if (option.size() > 1) tk::setActive(option[1], !selected);
}

// Returns a reference into the car system's settings, so assigning to the result changes the live
// control mode.
MobileControl& controlMode(sd::Engine& engine) { return engine.service<sd::CarSystem>().settings.mobileController; }

}  // namespace

void SettingsScreen::start() {
    loadcontroller();
    loadGraphic();
    loadsound();
    // With nothing stored the default of 1 shows the ghost car as on.
    const bool ghost = engine().prefs().getInt("GhostCar", 1) != 0;
    look(ghoston, ghost);
    look(ghostoff, !ghost);
}

void SettingsScreen::loadcontroller() {
    // Calls the look methods, not the button handlers, so loading leaves the mode as it is.
    switch (controlMode(engine())) {
        case MobileControl::SteeringWheel:
            acticvesteering();
            break;
        case MobileControl::Tilt:
            acticvetilt();
            break;
        case MobileControl::TouchButtons:
            acticvearrows();
            break;
        default:
            break;  // the joystick has no look here
    }
}

void SettingsScreen::loadGraphic() {
    auto& prefs = engine().prefs();
    if (!prefs.hasKey("QualityLevel")) {
        // Index 2 is High. This call also stores the name, so the next opening finds the key and
        // takes the path below.
        updateGraphics(2);
        return;
    }
    const std::string stored = prefs.getString("QualityLevel");
    auto level = settings::qualityLevelOf(stored);
    if (!level) {
        // Left as it is: the level applied at start-up and the looks the scene shows.
        sd::logWarning(sd::cat("Stored \"QualityLevel\" \"", stored, "\" is not Low, Medium or High; left unchanged"));
        return;
    }
    engine().service<sd::QualitySettings>().setQualityLevel(*level);
    if (*level == settings::kLowQuality)
        acticveLowGraphics();
    else if (*level == settings::kMediumQuality)
        acticveMediumGraphics();
    else
        acticveHighGraphics();
}

void SettingsScreen::loadsound() {
    const int sound = engine().prefs().getInt("sound");
    if (sound >= 1) {
        // The volume is touched only if resetsVolumeOnLoad() agrees; the looks change either way.
        // A stored 0 changes just the looks, and a negative value changes nothing.
        if (resetsVolumeOnLoad()) engine().service<sd::Audio>().setVolume(1);
        activatesound();
    } else if (sound == 0) {
        disactivatesound();
    }
}

void SettingsScreen::updateGraphics(int graphicID) {
    // The two tables run in parallel and must keep the same order: graphicID 1 stores "Medium" and
    // applies level 3. The index is not itself a quality level.
    static constexpr const char* kNames[] = {"Low", "Medium", "High"};
    static constexpr int kLevels[] = {settings::kLowQuality, settings::kMediumQuality, settings::kHighQuality};
    // Rejects an index outside the tables before anything is applied or stored.
    if (graphicID < 0 || graphicID > 2) return;
    const auto i = static_cast<size_t>(graphicID);
    engine().service<sd::QualitySettings>().setQualityLevel(kLevels[i]);
    engine().prefs().setString("QualityLevel", kNames[i]);
    tk::playClickSound(engine());
    if (graphicID == 0)
        acticveLowGraphics();
    else if (graphicID == 1)
        acticveMediumGraphics();
    else
        acticveHighGraphics();
}

void SettingsScreen::stering_controller() {
    // Takes effect at once, since ControlSchemeView reads the same setting each frame.
    controlMode(engine()) = MobileControl::SteeringWheel;
    acticvesteering();
}

void SettingsScreen::tilt_controller() {
    acticvetilt();
    controlMode(engine()) = MobileControl::Tilt;
}

void SettingsScreen::arrow_controller() {
    acticvearrows();
    controlMode(engine()) = MobileControl::TouchButtons;
}

void SettingsScreen::soundmanage(int a) {
    // The argument serves as both the stored flag and the volume, so anything but 0 or 1 is
    // refused.
    if (a != 0 && a != 1) return;
    engine().prefs().setInt("sound", a);
    engine().service<sd::Audio>().setVolume(static_cast<float>(a));
    if (a == 1)
        activatesound();
    else
        disactivatesound();
}

void SettingsScreen::ghostcar(int a) {
    if (a != 0 && a != 1) return;
    engine().prefs().setInt("GhostCar", a);
    tk::playClickSound(engine());
    // The two options are complementary: for a = 1 ghoston is selected and ghostoff is not.
    look(ghoston, a == 1);
    look(ghostoff, a == 0);
}

// All three options are set each time because the previously selected one is not remembered; the
// other quality and control look methods follow the same pattern.
void SettingsScreen::acticveLowGraphics() {
    look(lowGraphic, true);
    look(mediumGraphic, false);
    look(highGraphic, false);
}
void SettingsScreen::acticveMediumGraphics() {
    look(lowGraphic, false);
    look(mediumGraphic, true);
    look(highGraphic, false);
}
void SettingsScreen::acticveHighGraphics() {
    look(lowGraphic, false);
    look(mediumGraphic, false);
    look(highGraphic, true);
}
// Changes looks only, which lets both loadcontroller and the button handler use it.
void SettingsScreen::acticvesteering() {
    look(steering, true);
    look(tilt, false);
    look(arrows, false);
}
void SettingsScreen::acticvetilt() {
    look(steering, false);
    look(tilt, true);
    look(arrows, false);
}
void SettingsScreen::acticvearrows() {
    look(steering, false);
    look(tilt, false);
    look(arrows, true);
}
// Leaves the volume and the stored flag to the caller.
void SettingsScreen::activatesound() {
    look(soundon, true);
    look(soundoff, false);
}
void SettingsScreen::disactivatesound() {
    look(soundoff, true);
    look(soundon, false);
}

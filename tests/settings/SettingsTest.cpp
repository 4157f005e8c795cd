// The settings screens on a hand-built screen: the looks they show for the stored state, what
// a choice applies, and the one step in which the two screens differ.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/look/QualitySettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "settings/Controls.h"
#include "settings/SettingsScreen.h"
#include "settings/TK_SoundManager.h"
#include "settings/togglebutton.h"

using namespace sd;
using sd::car::MobileControl;

namespace {

// Each test runs on a newly built fixture, so the engine, its preferences, the quality level and
// the click count start over. Within one test they carry on across several open() calls, and the
// tests use this to store a state first and open a screen on it afterwards.
class Settings : public ::testing::Test {
  protected:
    Settings() { engine.setPrefs(PreferenceStore::inMemory()); }

    // A screen of type T with both looks of every option, and a click-sound player.
    template <class T>
    T& open() {
        // The builder only runs when the scene is loaded. A test that opens both screens registers
        // the same name again, so the latest builder, made for its own T, has to be the one that
        // counts.
        engine.registerScene("Screen", [](Scene& s) {
            GameObject& sound = s.create("Sound");
            auto& source = sound.addComponent<AudioSource>();
            // Keeps the source from playing by itself when it wakes, so clicks() counts only what
            // the screen asks for.
            source.playOnAwake = false;
            auto& manager = sound.addComponent<TK_SoundManager>();
            manager.buttonMainSound = AudioClip("click", 0.1f);
            manager.soundSource = Ref<AudioSource>(&source);
            GameObject& g = s.create("Settings");
            auto& screen = g.addComponent<T>();
            for (auto [name, looks] : {std::pair{"low", &screen.lowGraphic}, {"medium", &screen.mediumGraphic},
                                       {"high", &screen.highGraphic}, {"steering", &screen.steering},
                                       {"tilt", &screen.tilt}, {"arrows", &screen.arrows},
                                       {"on", &screen.soundon}, {"off", &screen.soundoff}}) {
                // The order of the two calls matters: index 0 of each list is the selected look
                // and index 1 the unselected one. Both are created active under "Settings", so a
                // look is hidden only if the screen hid it.
                looks->emplace_back(&s.create(std::string(name) + " selected", g));
                looks->emplace_back(&s.create(std::string(name) + " unselected", g));
            }
        });
        engine.loadScene("Screen");
        // One frame lets the screen start and apply the stored state before the test looks at it.
        engine.frame();
        return *engine.findObjectOfType<T>();
    }
    // The lookup gives null for an inactive object, which is how a hidden look reads as false. A
    // misspelt name reads as false too, so keep the names in step with those built in open().
    bool shown(const std::string& name) { return engine.find("Settings/" + name) != nullptr; }
    int quality() { return engine.service<QualitySettings>().qualityLevel(); }
    int clicks() { return engine.service<Audio>().playCount("click"); }

    Engine engine;
};

}  // namespace

TEST_F(Settings, FirstOpeningStoresHighAndOneClickAndUnknownChoicesChangeNothing) {
    // Starts from a level that the screen does not pick, so the 4 below must come from opening it.
    engine.service<QualitySettings>().setQualityLevel(0);
    auto& screen = open<TK_GraphicSetting>();
    EXPECT_EQ(engine.prefs().getString("QualityLevel"), "High");
    EXPECT_EQ(quality(), 4);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(shown("high selected"));
    EXPECT_FALSE(shown("high unselected"));
    EXPECT_TRUE(shown("low unselected"));

    // 5 is none of the choices: the stored name, the level and the click count all stay as they
    // were.
    screen.updateGraphics(5);
    EXPECT_EQ(engine.prefs().getString("QualityLevel"), "High");
    EXPECT_EQ(quality(), 4);
    EXPECT_EQ(clicks(), 1);

    // The argument is not the quality level: choice 0 stores "Low" and applies level 1. The click
    // count goes from 1 to 2.
    screen.updateGraphics(0);
    EXPECT_EQ(engine.prefs().getString("QualityLevel"), "Low");
    EXPECT_EQ(quality(), 1);
    EXPECT_EQ(clicks(), 2);
    EXPECT_TRUE(shown("low selected"));
    EXPECT_FALSE(shown("high selected"));
}

TEST_F(Settings, ControlLooksFollowTheCarPackagesModeAndTheJoystickSelectsNone) {
    struct Case {
        MobileControl mode;
        const char* selected;  // nullptr: none
    };
    for (Case c : {Case{MobileControl::SteeringWheel, "steering"}, Case{MobileControl::Tilt, "tilt"},
                   Case{MobileControl::TouchButtons, "arrows"}, Case{MobileControl::Joystick, nullptr}}) {
        SCOPED_TRACE(c.selected ? c.selected : "joystick");
        // Set before the screen opens, because the looks are chosen from the mode found at that
        // time.
        engine.service<CarSystem>().settings.mobileController = c.mode;
        open<TK_GraphicSetting>();
        for (const char* option : {"steering", "tilt", "arrows"}) {
            // The null test comes first so that no string is compared with a null pointer. For
            // Tilt, "tilt" gives true and the other two false. For Joystick all three give false,
            // and both expectations below then ask for a visible look.
            const bool on = c.selected && std::string(option) == c.selected;
            // Without a selection every look keeps its scene state (both shown).
            EXPECT_EQ(shown(std::string(option) + " selected"), on || !c.selected) << option;
            EXPECT_EQ(shown(std::string(option) + " unselected"), !on) << option;
        }
    }
    // The loop leaves the mode at Joystick, so the Tilt read back below was set by
    // tilt_controller().
    auto& screen = open<TK_GraphicSetting>();
    screen.tilt_controller();
    EXPECT_EQ(engine.service<CarSystem>().settings.mobileController, MobileControl::Tilt);
    EXPECT_TRUE(shown("tilt selected"));
}

TEST_F(Settings, SoundAtStartAndTheOneDifferenceBetweenTheScreens) {
    engine.prefs().setString("QualityLevel", "Medium");
    engine.prefs().setInt("sound", 1);
    // A volume other than 0 and 1 shows whether opening a screen writes it at all.
    engine.service<Audio>().setVolume(0.4f);
    open<TK_GraphicSetting>();
    EXPECT_FLOAT_EQ(engine.service<Audio>().volume(), 0.4f) << "the menu's screen leaves the volume";
    EXPECT_TRUE(shown("on selected"));
    EXPECT_TRUE(shown("off unselected"));
    // The stored state is the same as for the first screen, so the jump from 0.4 to 1 is due to
    // the screen type alone.
    open<graphics_chnager>();
    EXPECT_FLOAT_EQ(engine.service<Audio>().volume(), 1.0f) << "the pause panel's screen sets it to 1";

    engine.prefs().setInt("sound", 0);
    // With sound stored as 0, opening this screen leaves the volume alone as well: 0.7 stays and
    // is not muted.
    engine.service<Audio>().setVolume(0.7f);
    auto& screen = open<graphics_chnager>();
    EXPECT_FLOAT_EQ(engine.service<Audio>().volume(), 0.7f);
    EXPECT_TRUE(shown("off selected"));
    EXPECT_TRUE(shown("on unselected"));
    EXPECT_FALSE(shown("on selected"));
    screen.soundmanage(1);
    EXPECT_EQ(engine.prefs().getInt("sound"), 1);
    EXPECT_FLOAT_EQ(engine.service<Audio>().volume(), 1.0f);
    EXPECT_TRUE(shown("on selected"));
    // 7 is neither on nor off, so the 1 stored just before stays.
    screen.soundmanage(7);
    EXPECT_EQ(engine.prefs().getInt("sound"), 1);
    EXPECT_EQ(quality(), 3) << "Medium applied when the screen opened";
}

TEST_F(Settings, TheBareControlButtonsSetTheScheme) {
    auto& controls = engine.emptyScene().create("Controls").addComponent<Controls>();
    struct Case {
        // A pointer to member lets one table drive all three buttons.
        void (Controls::*press)();
        MobileControl mode;
    };
    // Tilt comes twice, the second time after TouchButtons, so a press is also seen to replace a
    // mode set by another button.
    for (const Case& c : {Case{&Controls::stering_controller, MobileControl::SteeringWheel},
                          Case{&Controls::tilt_controller, MobileControl::Tilt},
                          Case{&Controls::arrow_controller, MobileControl::TouchButtons},
                          Case{&Controls::tilt_controller, MobileControl::Tilt}}) {
        (controls.*c.press)();
        EXPECT_EQ(engine.service<CarSystem>().settings.mobileController, c.mode);
    }
}

TEST_F(Settings, AToggleDrawnAsTwoFacesShowsItsOnFaceOnlyWhileOn) {
    Scene& s = engine.emptyScene();
    GameObject& box = s.create("Box");
    auto& offFace = box.addComponent<Image>();
    auto& toggle = box.addComponent<Toggle>();
    GameObject& onFace = s.create("On", &box);
    // The look sits on an object of its own and reaches the box only through button1.
    auto& look = s.create("Look").addComponent<togglebutton>();
    look.button1 = Ref<GameObject>(box);
    for (bool on : {true, false, true}) {
        // No change event is sent, so the faces can only follow because the look reads the toggle
        // during the frame.
        toggle.setIsOnWithoutNotify(on);
        engine.frame();
        EXPECT_EQ(onFace.activeSelf(), on);
        EXPECT_EQ(offFace.enabled(), !on);
    }
    // The loop ended with the toggle on, so the face is active here and has to stay that way.
    look.button1 = Ref<GameObject>(onFace);  // no toggle there: nothing changes
    engine.frame();
    EXPECT_TRUE(onFace.activeSelf());
}

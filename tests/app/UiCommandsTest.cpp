// The screen and device commands against a small menu: buttons only click when a finger could,
// toggles and sliders only change when interactable, labels and device records read back.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Commands.h"
#include "app/ScenarioRunner.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace app;

namespace {

// Stands at the far end of the buttons' click events, so a test can tell whether a press really
// arrived.
class Counter : public sd::Behaviour {
    SD_COMPONENT(Counter, sd::Behaviour)
  public:
    int clicks = 0;
    void Click() { ++clicks; }
    // Rate and Buzz go through the engine's Device service, whose records the "expect opened" and
    // "expect vibrations" commands are checked against.
    void Rate() { engine().service<sd::Device>().openURL("https://example.com/rate"); }
    void Buzz() { engine().service<sd::Device>().vibrate(); }
    // The strings here are the names that onClick.add and script lines such as "expect field
    // @Counter clicks 2" use, so renaming one means changing those too.
    static void describe(sd::Describe<Counter>& d) {
        d.field("clicks", &Counter::clicks)
            .op("Click", &Counter::Click)
            .op("Rate", &Counter::Rate)
            .op("Buzz", &Counter::Buzz);
    }
};
SD_REGISTER(Counter)

// Menu [Counter]
//   Play [Button -> Click], Locked [Button, not interactable], Hidden (inactive) [Button],
//   Off [Button, disabled], Rate [Button -> Rate], Title [Text "Stunt Drive"],
//   Sound [Toggle], Volume [Slider], Frozen [Slider, not interactable]
void buildMenu(sd::Scene& s) {
    auto& menu = s.create("Menu");
    auto& counter = menu.addComponent<Counter>();
    // Binds the click to an operation of the shared Counter by name; a null op leaves the button
    // without a listener.
    auto button = [&](const char* name, const char* op) -> sd::Button& {
        auto& b = s.create(name, menu).addComponent<sd::Button>();
        if (op) b.onClick.add(counter, op);
        return b;
    };
    // The blocked buttons are wired to Click as well, so a press that wrongly got through would
    // raise the count and break the test. Hidden has its whole object inactive while Off has just
    // its Button component disabled, and the two give different refusal reasons.
    button("Play", "Click");
    button("Locked", "Click").interactable = false;
    button("Hidden", "Click").gameObject().setActive(false);
    button("Off", "Click").setEnabled(false);
    button("Rate", "Rate");
    button("Buzz", "Buzz");
    s.create("Title", menu).addComponent<sd::Text>().text = "Stunt Drive";
    s.create("Sound", menu).addComponent<sd::Toggle>();
    s.create("Volume", menu).addComponent<sd::Slider>();
    s.create("Frozen", menu).addComponent<sd::Slider>().interactable = false;
}

// A fresh engine for each test, with preferences held in memory so that nothing carries over
// between runs. The scene has to be registered before it is loaded by name, and one frame runs
// before a script starts.
struct Menu {
    sd::Engine engine;
    Menu() {
        engine.setPrefs(sd::PreferenceStore::inMemory());
        engine.registerScene("Menu", buildMenu);
        engine.loadScene("Menu");
        engine.frame();
    }
    // Dereferences the search result directly, so it relies on the Counter that buildMenu puts in
    // the scene.
    Counter& counter() { return *engine.findObjectOfType<Counter>(); }
    RunSummary run(const char* text, std::string& output) {
        auto parsed = parseScript(text, allCommands());
        // ASSERT cannot be used in a function that returns a value, so a parse error is recorded
        // here without leaving run. The message reads parsed.error only when the check fails.
        EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->reason;
        sd::LogCapture log;
        std::ostringstream out;
        RunSummary s = runScript(engine, parsed.script, log, out);
        output = out.str();
        return s;
    }
};

}  // namespace

TEST(UiCommands, PressClicksOnlyWhatAFingerCould) {
    Menu m;
    std::string out;
    RunSummary s = m.run(
        "press Menu/Play\npress Menu/Locked\npress Menu/Hidden\npress Menu/Off\npress Menu/Title\n"
        "press Menu/Play\nexpect field @Counter clicks 2\n",
        out);
    EXPECT_EQ(m.counter().clicks, 2);
    EXPECT_EQ(s.failed, 4) << out;
    // A press that works is not counted as passed; the single pass is the expect line.
    EXPECT_EQ(s.passed, 1);
    EXPECT_NE(out.find("FAILED line 2: press Menu/Locked\n    not clickable"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"Menu/Title\" has no Button"), std::string::npos) << out;
    // Each refusal says "not clickable" and why.
    for (const char* reason :
         {"FAILED line 2: press Menu/Locked\n    not clickable: it is not interactable\n",
          "FAILED line 3: press Menu/Hidden\n    not clickable: it is inactive\n",
          "FAILED line 4: press Menu/Off\n    not clickable: its Button is disabled\n",
          "FAILED line 5: press Menu/Title\n    not clickable: \"Menu/Title\" has no Button\n"})
        EXPECT_NE(out.find(reason), std::string::npos) << reason << "\n" << out;
}

TEST(UiCommands, TogglesSlidersAndLabels) {
    Menu m;
    std::string out;
    RunSummary s = m.run(R"(expect text Menu/Title "Stunt Drive"
expect text Menu/Title "Stunt"
toggle Menu/Sound off
expect field Menu/Sound:Toggle isOn false
slider Menu/Volume 0.25
expect field Menu/Volume:Slider value 0.25
slider Menu/Frozen 0.5
expect interactable Menu/Play
expect not-interactable Menu/Locked
expect interactable Menu/Locked
)",
                         out);
    EXPECT_EQ(s.passed, 5) << out;
    EXPECT_EQ(s.failed, 3) << out;
    // Labels are compared whole, not by substring, and a failure prints both texts.
    EXPECT_NE(out.find("expected: \"Stunt\"\n    found:    \"Stunt Drive\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("slider Menu/Frozen 0.5\n    not interactable"), std::string::npos) << out;
}

TEST(UiCommands, DeviceSettingsAndRecords) {
    Menu m;
    std::string out;
    // The vibration count is read before and after the two presses, so the 2 comes from this
    // script. Of the four expect lines, the one for the other address fails; the device, key and
    // frames lines add to neither total.
    RunSummary s = m.run(R"(device os "Android OS 13 / API-33"
device memory 3072
expect vibrations 0
press Menu/Buzz
press Menu/Buzz
expect vibrations 2
press Menu/Rate
expect opened "https://example.com/rate"
expect opened "https://example.com/other"
key tap Escape
frames 2
)",
                         out);
    EXPECT_EQ(s.passed, 3) << out;
    EXPECT_EQ(s.failed, 1) << out;
    auto& device = m.engine.service<sd::Device>();
    // What the script set stays in the engine's Device after the run and can be read without a
    // script.
    EXPECT_EQ(device.operatingSystem(), "Android OS 13 / API-33");
    EXPECT_EQ(device.systemMemorySize(), 3072);
}

// These lines fail in parseScript alone. No engine or scene exists here, so a path such as
// Menu/Sound cannot be looked up and the error has to come from the arguments.
TEST(UiCommands, ArgumentsAreCheckedBeforeTheRun) {
    for (const char* line :
         {"key press Escape", "key tap Hyperdrive", "toggle Menu/Sound maybe",
          "slider Menu/Volume loud", "tap 10", "device memory lots", "expect vibrations some"}) {
        auto r = parseScript(line, allCommands());
        EXPECT_TRUE(r.error) << line;
    }
}

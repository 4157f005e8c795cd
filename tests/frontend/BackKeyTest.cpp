// The back key on a small screen: a back button and a dialogue over it with its own close
// button. The key clicks the topmost back button a finger could reach, one per press, and
// nothing when there is none.
#include <gtest/gtest.h>

#include "frontend/BackButton.h"
#include "frontend/BackKey.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace sd;

namespace {

// Counts the clicks of the buttons that call it.
class Clicks : public Behaviour {
    SD_COMPONENT(Clicks, Behaviour)
  public:
    int back = 0, close = 0, corner = 0;
    void Back() { ++back; }
    void Close() { ++close; }
    void Corner() { ++corner; }
    static void describe(Describe<Clicks>& d) {
        d.op("Back", &Clicks::Back).op("Close", &Clicks::Close).op("Corner", &Clicks::Corner);
    }
};
SD_REGISTER(Clicks)

GameObject& box(Scene& s, GameObject& parent, const char* name, Vec2 pos, Vec2 size, bool dim) {
    GameObject& g = s.create(name, parent);
    auto& rt = g.addComponent<RectTransform>();
    if (dim)
        rt.stretch();
    else
        rt.place(pos, size);
    g.addComponent<Image>();
    return g;
}

Button& backButton(Scene& s, GameObject& parent, const char* name, Vec2 pos, Clicks& c,
                   const char* op) {
    GameObject& g = box(s, parent, name, pos, {200, 100}, false);
    auto& b = g.addComponent<Button>();
    b.onClick.add(c, op);
    g.addComponent<BackButton>();
    return b;
}

// Canvas: Screen [Back at the top left, Corner at the bottom right], Dialogue (full screen,
// inactive) [Close].
class BackKeyScreen : public ::testing::Test {
  protected:
    BackKeyScreen() {
        engine.setPrefs(PreferenceStore::inMemory());
        engine.registerScene("Screen", [this](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            canvas.addComponent<RectTransform>().stretch();
            auto& clicks = s.create("Clicks").addComponent<Clicks>();
            GameObject& screen = s.create("Screen", canvas);
            screen.addComponent<RectTransform>().stretch();
            back = &backButton(s, screen, "Back", {-800, 450}, clicks, "Back");
            corner = &backButton(s, screen, "Corner", {800, -450}, clicks, "Corner");
            dialogue = &box(s, canvas, "Dialogue", {}, {}, true);
            backButton(s, *dialogue, "Close", {0, 0}, clicks, "Close");
            dialogue->setActive(false);
        });
        engine.loadScene("Screen");
        engine.runFrames(2);
    }
    Clicks& clicks() { return *engine.findObjectOfType<Clicks>(); }
    void esc() {
        engine.service<Input>().tapKey("Escape");
        engine.runFrames(3);
    }

    Engine engine;
    Button* back = nullptr;
    Button* corner = nullptr;
    GameObject* dialogue = nullptr;
};

}  // namespace

TEST_F(BackKeyScreen, ClicksTheTopmostReachableBackButtonOncePerPress) {
    // Two on the screen: the one drawn last wins, once for a press held over three frames.
    esc();
    EXPECT_EQ(clicks().corner, 1);
    EXPECT_EQ(clicks().back, 0);

    // A dialogue over the screen covers both: only its own close button is reachable.
    dialogue->setActive(true);
    esc();
    EXPECT_EQ(clicks().close, 1);
    EXPECT_EQ(clicks().corner, 1);

    // One that cannot be clicked, or whose mark is off, does not count.
    dialogue->setActive(false);
    corner->interactable = false;
    esc();
    EXPECT_EQ(clicks().back, 1);
    back->gameObject().getComponent<BackButton>()->setEnabled(false);
    EXPECT_EQ(engine.service<BackKey>().target(), nullptr);
    esc();
    EXPECT_EQ(clicks().back, 1) << "no back button: the key does nothing";
}

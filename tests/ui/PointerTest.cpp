// The hit test, clicks and pointer handlers.
#include "UiFixture.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"

using namespace sd;
using uitest::UiFixture;

namespace {

// Taps and pointer events go into a queue, are matched to an object by the hit test and then reach
// buttons and pointer handlers. Recorder components write what they receive to the shared journal,
// so a test can check the order of events as well as their number. The fixture points the journal
// at its own log for the length of one test. Some tests process the queue directly, and others run
// whole frames to include updates and the input service.
std::vector<std::string>* journal = nullptr;

// With no journal set the note is dropped, so recorders may still be called when no test is
// listening.
void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

// Notes its updates and pointer events, and has an operation buttons can call.
class Recorder : public Behaviour, public PointerHandler {
    SD_COMPONENT(Recorder, Behaviour)
  public:
    // The prefix tells apart the entries of different recorders.
    std::string label = "r";
    void update() override { note(label + ".update"); }
    void onPointerDown() override { note(label + ".down"); }
    void onPointerUp() override { note(label + ".up"); }
    void onPointerClick() override { note(label + ".click"); }
    void Clicked() { note(label + ".Clicked"); }
    // Registering Clicked under its name is what allows a button or trigger to be wired to it.
    static void describe(Describe<Recorder>& d) {
        d.field("label", &Recorder::label).op("Clicked", &Recorder::Clicked);
    }
};
SD_REGISTER(Recorder)

class PointerFixture : public UiFixture {
  protected:
    void SetUp() override { journal = &log; }
    // The log is destroyed before the engine held by the base fixture, so the pointer must be
    // cleared before anything called during the engine's shutdown can write through it.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(PointerFixture, HitTestPicksTheTopmostLiveRaycastTarget) {
    int backClicks = 0, frontClicks = 0;
    Button& back = button("Back", canvasObj, {0, 0}, {400, 400}, backClicks);
    Button& front = button("Front", canvasObj, {0, 0}, {100, 100}, frontClicks);
    Vec2 mid = centre(front);
    // The back button reaches 200 from the shared centre and the front one 50, so an offset of 150
    // lies on the back button alone.
    Vec2 edge = mid + Vec2(150, 0);  // on Back only

    // A hit names both the graphic that was struck and the object that handles it; the handler is
    // null when no object takes the tap.
    auto handlerAt = [&](Vec2 p) -> GameObject* {
        auto hit = ui.hitTest(p);
        return hit ? hit->handler.get() : nullptr;
    };
    EXPECT_EQ(handlerAt(mid), &front.gameObject()) << "later in the hierarchy is on top";
    EXPECT_EQ(handlerAt(edge), &back.gameObject());
    EXPECT_FALSE(ui.hitTest({5, 5})) << "nothing there";

    // A label on a button hits the label and is handled by the button above it.
    auto& label = scene.create("Label", front.gameObject());
    // Stretching makes the label cover the front button, so its text becomes the topmost graphic
    // at mid.
    label.addComponent<RectTransform>().stretch();
    auto& text = label.addComponent<Text>();
    EXPECT_EQ(ui.hitTest(mid)->graphic.get(), &text);
    EXPECT_EQ(handlerAt(mid), &front.gameObject());

    // Each case changes one condition and then undoes it, so the next case starts from both
    // buttons working. The last one leaves its canvas in place, as it lies below the others.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        GameObject* want;
    };
    // The front button and its label each have a graphic, so a case that hides the front must
    // switch off both.
    Image& frontImage = *front.getComponent<Image>();
    const Case cases[] = {
        {"front object inactive", [&] { front.gameObject().setActive(false); },
         [&] { front.gameObject().setActive(true); }, &back.gameObject()},
        {"front graphics not raycast targets",
         [&] { frontImage.raycastTarget = text.raycastTarget = false; },
         [&] { frontImage.raycastTarget = text.raycastTarget = true; }, &back.gameObject()},
        {"front graphics disabled", [&] { frontImage.setEnabled(false), text.setEnabled(false); },
         [&] { frontImage.setEnabled(true), text.setEnabled(true); }, &back.gameObject()},
        // Not interactable still catches the tap (and swallows it), as on screen.
        {"front not interactable", [&] { front.interactable = false; },
         [&] { front.interactable = true; }, &front.gameObject()},
        // A disabled button is no handler: the tap goes to the object's parents (none here).
        {"front button disabled", [&] { front.setEnabled(false); }, [&] { front.setEnabled(true); },
         nullptr},
        {"a later canvas with a lower sorting order stays below",
         [&] {
             // This button is larger and created later, so only the sorting order of -1 keeps it
             // below.
             auto& c2 = makeCanvas("Under", -1);
             int n = 0;
             button("Cover", c2, {0, 0}, {1000, 1000}, n);
         },
         [] {}, &front.gameObject()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(handlerAt(mid), c.want);
        c.undo();
    }
    auto& top = makeCanvas("Over", 1);
    int coverClicks = 0;
    button("Cover", top, {0, 0}, {1000, 1000}, coverClicks);
    // The handler is told apart by its parent canvas, since the buttons on both added canvases
    // have the same name.
    EXPECT_EQ(handlerAt(mid)->parent(), &top) << "a higher sorting order is on top";
}

TEST_F(PointerFixture, TapRunsOnClickOnceBeforeTheFrameUpdates) {
    auto& rec = scene.create("Rec").addComponent<Recorder>();
    int clicks = 0;
    Button& b = button("Play", canvasObj, {0, 0}, {200, 100}, clicks);
    b.onClick.add(rec, "Clicked");
    // The recorder has its first update here, and that entry is cleared so the log holds only what
    // follows the tap.
    engine.frame();
    log.clear();

    ui.tap(centre(b));
    EXPECT_EQ(clicks, 0) << "queued until the input phase";
    engine.frame();
    EXPECT_EQ(clicks, 1);
    // The click comes before the update in the log, so an update already sees the effects of a tap
    // in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Clicked", "r.update"}));
    engine.frame();
    EXPECT_EQ(clicks, 1) << "exactly once";
}

TEST_F(PointerFixture, OnlyALiveInteractableButtonClicks) {
    int clicks = 0;
    Button& b = button("Buy", canvasObj, {0, 0}, {200, 100}, clicks);
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        // Tells whether the button should react, both to a direct click and to a tap.
        bool clicks;
    };
    const Case cases[] = {
        {"ready", [] {}, [] {}, true},
        {"not interactable", [&] { b.interactable = false; }, [&] { b.interactable = true; },
         false},
        {"disabled", [&] { b.setEnabled(false); }, [&] { b.setEnabled(true); }, false},
        {"inactive", [&] { b.gameObject().setActive(false); },
         [&] { b.gameObject().setActive(true); }, false},
        {"parent inactive", [&] { canvasObj.setActive(false); }, [&] { canvasObj.setActive(true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Clicks add up over the cases, so each one measures its own increase.
        int before = clicks;
        EXPECT_EQ(ui.click(b), c.clicks);
        Vec2 p = centre(b);
        ui.tap(p);
        ui.processPending();
        // A working button counts 2, one for the direct click and one for the tap; in the other
        // states both must be ignored.
        EXPECT_EQ(clicks - before, c.clicks ? 2 : 0);
        c.undo();
    }
}

TEST_F(PointerFixture, PointerHandlersSeeDownUpAndClick) {
    auto& img = image("Boost", canvasObj, {0, 0}, {200, 200});
    auto& rec = img.gameObject().addComponent<Recorder>();
    rec.label = "boost";
    Vec2 on = centre(img);
    // This point is far from the image, which covers 100 to each side of its centre.
    Vec2 off{10, 10};

    ui.pointerDown(on);
    // Processing the queue without a frame runs no updates, so the log holds pointer events alone.
    ui.processPending();
    EXPECT_EQ(ui.pressedObject(), &img.gameObject());
    ui.pointerUp(on);
    ui.processPending();
    EXPECT_EQ(log, (std::vector<std::string>{"boost.down", "boost.up", "boost.click"}));

    log.clear();
    // The up goes to the object that was pressed, even though the pointer is elsewhere by then.
    ui.pointerDown(on);
    ui.pointerUp(off);
    ui.processPending();
    EXPECT_EQ(log, (std::vector<std::string>{"boost.down", "boost.up"}))
        << "released elsewhere: no click";

    // Two fingers hold and release independently.
    log.clear();
    // The second finger presses and lifts on empty ground, so it adds no entry and leaves the
    // first finger's hold alone.
    ui.pointerDown(on, 1);
    ui.pointerDown(off, 2);
    ui.pointerUp(off, 2);
    ui.processPending();
    EXPECT_EQ(log, (std::vector<std::string>{"boost.down"}));
    EXPECT_EQ(ui.pressedObject(1), &img.gameObject());

    // A disabled handler hears nothing.
    log.clear();
    // The handler is disabled between down and up, so it gets neither the up nor the click.
    rec.setEnabled(false);
    ui.pointerUp(on, 1);
    ui.processPending();
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerFixture, WiredPointerEventsRunWhileTheButtonIsNotInteractable) {
    auto& rec = scene.create("Rec").addComponent<Recorder>();
    int clicks = 0;
    Button& b = button("Nos", canvasObj, {0, 0}, {200, 200}, clicks);
    auto& trigger = b.gameObject().addComponent<EventTrigger>();
    // The trigger sits on the same object as the button but has its own list, which the button's
    // interactable flag does not block.
    trigger.pointerDown.add(rec, "Clicked");
    b.interactable = false;
    ui.tap(centre(b));
    ui.processPending();
    // The wired call ran once on the press, while the button's own click stayed blocked.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Clicked"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerFixture, TouchesAndMouseReachTheUiThroughInput) {
    int clicks = 0;
    Button& b = button("Go", canvasObj, {0, 0}, {200, 200}, clicks);
    auto& input = engine.service<Input>();
    Vec2 p = centre(b);

    input.beginTouch(3, p);
    input.endTouch(3, p);
    engine.frame();
    EXPECT_EQ(clicks, 0) << "the release of a touch shows in the next frame";
    // The press is held under the finger id given to beginTouch, here 3.
    EXPECT_EQ(ui.pressedObject(3), &b.gameObject());
    engine.frame();
    EXPECT_EQ(clicks, 1);

    input.moveMouse(p);
    input.pressMouseButton(0);
    input.releaseMouseButton(0);
    // A press and release made between frames need two frames, just as the touch did.
    engine.runFrames(2);
    EXPECT_EQ(clicks, 2);

    // A canceled touch lets go without a click.
    input.beginTouch(4, p);
    engine.frame();
    input.cancelTouch(4);
    engine.frame();
    EXPECT_EQ(clicks, 2);
    // Canceling also clears the held object, so nothing stays pressed for that finger.
    EXPECT_EQ(ui.pressedObject(4), nullptr);
}

TEST_F(PointerFixture, AThrowingHandlerIsLoggedAndTheOthersRun) {
    int clicks = 0;
    Button& b = button("Bad", canvasObj, {0, 0}, {200, 200}, clicks);
    // This joins the listener that counts clicks on the same list, so one raise has to run both.
    b.onClick.addListener([] { throw std::runtime_error("boom"); });
    LogCapture cap;
    ui.tap(centre(b));
    ui.processPending();
    // The exception did not leave processPending, and the counting listener still ran.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(cap.contains("boom"));
}

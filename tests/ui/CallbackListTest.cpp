// Scene-wired callback lists: arguments, dead targets, template copies, runtime listeners.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CallbackList.h"

using namespace sd;

namespace {

// Callback lists hold calls wired by target and operation name next to listeners added in code,
// and raising a list runs both kinds. Panel is the target: its operations leave counts and text
// behind, so a test can tell which calls ran and with what argument. The tests raise lists with
// dead targets, unknown names and listeners that edit the list, and copy a template to see which
// wired calls move to the copy.
class Panel : public Behaviour {
    SD_COMPONENT(Panel, Behaviour)
  public:
    int shown = 0;
    int total = 0;
    std::string tag;
    CallbackList onDone;
    void Show() { ++shown; }
    void Add(int n) { total += n; }
    void Tag(std::string t) { tag = std::move(t); }
    // A wired call finds its method by the name given here, so renaming an op breaks the calls
    // wired to the old name.
    static void describe(Describe<Panel>& d) {
        d.field("shown", &Panel::shown)
            .field("total", &Panel::total)
            .field("onDone", &Panel::onDone)
            .op("Show", &Panel::Show)
            .op("Add", &Panel::Add)
            .op("Tag", &Panel::Tag);
    }
};
SD_REGISTER(Panel)

class CallbackFixture : public ::testing::Test {
  protected:
    Engine engine;
    Scene& scene = engine.emptyScene("Callbacks");
};

}  // namespace

TEST_F(CallbackFixture, WiredCallsGetTheirOwnOrTheRaisedArgument) {
    auto& p = scene.create("P").addComponent<Panel>();
    CallbackList list;
    list.add(p, "Show");
    list.add(p, "Add", Value(5));
    list.add(p, "Add");  // takes the raised value
    list.add(p, "Tag", Value(std::string("fixed")));
    std::vector<std::string> order;
    // Listeners may ignore the raised value or take it; both forms can share one list.
    list.addListener([&] { order.push_back("plain"); });
    list.addListener([&](const Value& v) { order.push_back(toString(v)); });

    // With 2 raised, Show ignores it, the first Add uses its own 5 and the second takes the 2, so
    // total is 5 + 2 = 7. Tag keeps "fixed".
    list.invoke(Value(2));
    EXPECT_EQ(p.shown, 1);
    EXPECT_EQ(p.total, 7);
    EXPECT_EQ(p.tag, "fixed");
    // This stops the test before order is indexed if a listener did not run.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "plain");

    CallbackListOf<bool> typed;
    bool seen = false;
    typed.addListener([&](bool on) { seen = on; });
    typed.invoke(true);
    EXPECT_TRUE(seen);
}

TEST_F(CallbackFixture, DestroyedTargetsAreSkippedAndUnknownOperationsLogged) {
    auto& keep = scene.create("Keep").addComponent<Panel>();
    auto& gone = scene.create("Gone");
    auto& dead = gone.addComponent<Panel>();
    CallbackList list;
    // The dead target and the unknown name come before the good call, so the last one runs only if
    // the raise gets past both.
    list.add(dead, "Show");
    list.add(keep, "Vanish");
    list.add(keep, "Show");
    engine.destroy(gone);
    engine.frame();

    // The capture starts after the wiring, so the logged name must come from the raise and not
    // from add.
    LogCapture cap;
    list.invoke();
    EXPECT_EQ(keep.shown, 1) << "the list goes on after a dead target and a bad name";
    EXPECT_TRUE(cap.contains("Vanish"));
}

TEST_F(CallbackFixture, TemplateCopiesCallTheCopysComponents) {
    auto& outside = scene.create("Outside").addComponent<Panel>();
    auto& tmpl = scene.createTemplate("Dialog");
    auto& inner = tmpl.addComponent<Panel>();
    auto& btnObj = scene.create("Ok", tmpl);
    auto& btn = btnObj.addComponent<Button>();
    // One call targets a component inside the template and the other one outside it, because
    // copying treats the two differently.
    btn.onClick.add(inner, "Show");
    btn.onClick.add(outside, "Add", Value(1));
    int runtime = 0;
    btn.onClick.addListener([&] { ++runtime; });

    GameObject& copy = engine.instantiate(tmpl);
    auto* copyBtn = copy.findChild("Ok")->getComponent<Button>();
    auto* copyPanel = copy.getComponent<Panel>();
    // Both pointers are used below, so a copy lacking either component ends the test here.
    ASSERT_TRUE(copyBtn && copyPanel);
    EXPECT_EQ(copyBtn->onClick.listenerCount(), 0u) << "runtime listeners stay with the original";

    EXPECT_TRUE(copyBtn->press());
    EXPECT_EQ(copyPanel->shown, 1) << "the call inside the copy points into the copy";
    // The template's own panel must stay untouched when the button of the copy is pressed.
    EXPECT_EQ(inner.shown, 0);
    EXPECT_EQ(outside.total, 1) << "the call outside the copy is kept";
    EXPECT_EQ(runtime, 0);
}

TEST_F(CallbackFixture, ListenersChangingTheListDuringARaise) {
    CallbackList list;
    int first = 0, second = 0;
    // This listener removes itself while it is running and adds a successor, so the raise must
    // survive the list changing under it.
    ListenerId a = list.addListener([&] {
        ++first;
        list.removeAllListeners();
        list.addListener([&] { ++second; });
    });
    EXPECT_TRUE(a);
    list.invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a listener added during a raise runs from the next one";
    // The list now holds just the successor, so first stays at 1 and second becomes 1.
    list.invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Removal by id takes effect before the next raise, so first does not move.
    ListenerId b = list.addListener([&] { ++first; });
    list.removeListener(b);
    list.invoke();
    EXPECT_EQ(first, 1);
}

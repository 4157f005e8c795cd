#include "content/editor/TestDriveReturn.h"

#include "content/editor/TrackSession.h"
#include "content/ui/UiBuilder.h"

SD_REGISTER(TestDriveReturn)

void TestDriveReturn::start() {
    gameObject().setActive(engine().service<editor::TrackSession>().testDriving);
}

void TestDriveReturn::backToEditor() { editor::endTestDrive(engine()); }

namespace content {

void addTestDriveReturn(sd::Scene& s, sd::GameObject& canvas) {
    // The button's object carries the component; it starts active so the component starts.
    sd::Button& b = ui::button(s, canvas, "BackToEditor", {-520, 470}, {300, 90}, "Back to editor",
                               nullptr, "", ui::kWarn);
    auto& back = b.gameObject().addComponent<TestDriveReturn>();
    b.onClick.add(back, "backToEditor");
}

}  // namespace content

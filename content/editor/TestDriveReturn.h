#pragma once
// The "Back to editor" button of the TK gameplay scene: shown only while a test drive from the
// editor is played (on the HUD and over the result panels), it ends the test drive and opens
// the editor where the player left it.
#include "platform/core/Engine.h"

namespace sd {
class Scene;
}

class TestDriveReturn : public sd::Behaviour {
    SD_COMPONENT(TestDriveReturn, sd::Behaviour)
  public:
    void start() override;
    void backToEditor();

    static void describe(sd::Describe<TestDriveReturn>& d) {
        d.op("backToEditor", &TestDriveReturn::backToEditor);
    }
};

namespace content {
// Adds the button to the scene's CANVAS (last, so it stays over the panels).
void addTestDriveReturn(sd::Scene& s, sd::GameObject& canvas);
}  // namespace content

#pragma once
// The frame loop in the browser: the page calls STEP once per animation frame (the display's
// rate, paused while the tab is hidden), until STEP returns false; then DONE runs. The call
// does not return while the loop runs: the caller's stack is kept as it is (its objects stay
// alive) while the browser owns the thread, so code after the call never runs; put it in DONE.
#include <functional>

namespace sd::browser {

void runOnAnimationFrame(std::function<bool()> step, std::function<void()> done);

}  // namespace sd::browser

#pragma once
// Runs a parsed scenario script against an engine: echoes each line with its number, runs it,
// reports failed expects (expected / found) and failed lines (the reason), goes on, and ends
// with the line "N passed, N failed".
#include <iosfwd>

#include "app/Script.h"

namespace sd {
class Engine;
class LogCapture;
}  // namespace sd

namespace app {

struct RunSummary {
    int passed = 0;  // expects that held
    int failed = 0;  // expects that did not, and other lines that could not run
    bool ok() const { return failed == 0; }
};

// LOG is the capture that `expect log` searches; hold it from before the engine starts so
// lines logged while booting count.
RunSummary runScript(sd::Engine& engine, const Script& script, const sd::LogCapture& log,
                     std::ostream& out);

}  // namespace app

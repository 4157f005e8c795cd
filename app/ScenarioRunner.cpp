/*
 * Calls the run function of each parsed line in order with one shared context, and turns its
 * outcome into a count and a message. A line that fails or throws doesn't end the run, so later
 * lines act on the state it left behind.
 */
#include "app/ScenarioRunner.h"

#include <exception>
#include <ostream>

#include "app/Commands.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace app {

RunSummary runScript(sd::Engine& engine, const Script& script, const sd::LogCapture& log,
                     std::ostream& out) {
    RunSummary summary;
    RunContext ctx{engine, log, out};
    for (const ScriptLine& line : script.lines) {
        out << "line " << line.number << ": " << line.source << std::endl;
        Outcome result;
        try {
            result = line.command->run(ctx, line.args);
        } catch (const std::exception& e) {
            result = Outcome::failure(sd::cat("stopped by an error: ", e.what()));
        }
        if (result.ok) {
            // Other commands that succeed are not counted, so the passed total covers expects
            // alone.
            if (line.command->isExpect) ++summary.passed;
            continue;
        }
        ++summary.failed;
        out << "  FAILED line " << line.number << ": " << line.source << "\n";
        if (result.error.empty()) {
            out << "    expected: " << result.expected << "\n"
                << "    found:    " << result.found << "\n";
        } else {
            out << "    " << result.error << "\n";
        }
        out.flush();
    }
    out << summary.passed << " passed, " << summary.failed << " failed" << std::endl;
    return summary;
}

}  // namespace app

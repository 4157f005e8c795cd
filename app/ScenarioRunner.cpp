/*
 * Drives a parsed script through one engine, line by line, with a single context shared by every
 * command. Each command's Outcome feeds both the tallies and the report. A failed line leaves the
 * engine as it is, so later lines run on that state.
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
        // A script line shows as one line, whatever bytes it holds.
        const std::string source = sd::escapeControls(line.source);
        // Flushed before the command runs, so the echo still names the line if the command hangs
        // or crashes.
        out << "line " << line.number << ": " << source << std::endl;
        Outcome result;
        try {
            result = line.command->run(ctx, line.args);
        } catch (const std::exception& e) {
            result = Outcome::failure(sd::cat("stopped by an error: ", e.what()));
        }
        if (result.ok) {
            // Two taps and one expect that all succeed give "1 passed, 0 failed"; a tap that
            // throws still counts as failed.
            if (line.command->isExpect) ++summary.passed;
            continue;
        }
        ++summary.failed;
        out << "  FAILED line " << line.number << ": " << source << "\n";
        if (result.error.empty()) {
            out << "    expected: " << sd::escapeControls(result.expected) << "\n"
                << "    found:    " << sd::escapeControls(result.found) << "\n";
        } else {
            out << "    " << sd::escapeControls(result.error) << "\n";
        }
        out.flush();
    }
    out << summary.passed << " passed, " << summary.failed << " failed" << std::endl;
    return summary;
}

}  // namespace app

#pragma once
// The scenario runner's command table. Each command has a name of one or more words
// ("frames", "expect pref"), an argument check run while the script is parsed, and a run
// function. Groups of commands live in their own sources (CoreCommands.cpp, UiCommands.cpp, ...)
// and are joined in allCommands(), so a new group is one line there.
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"

namespace sd {
class Engine;
class LogCapture;
}  // namespace sd

namespace app {

// What the commands of one run share.
struct RunContext {
    sd::Engine& engine;
    const sd::LogCapture& log;  // every line logged since the run began
    std::ostream& out;          // dumps and prints
};

// The result of one line. An expect that does not hold carries what it wanted and what it
// found; any other line that cannot do its job carries the reason.
struct Outcome {
    bool ok = true;
    std::string expected;
    std::string found;
    std::string error;

    static Outcome pass() { return {}; }
    static Outcome mismatch(std::string expected, std::string found) {
        return {false, std::move(expected), std::move(found), {}};
    }
    static Outcome failure(std::string reason) { return {false, {}, {}, std::move(reason)}; }
};

using Args = std::span<const Token>;

struct Command {
    std::string_view name;   // the command's words, e.g. "expect pref"
    std::string_view usage;  // its arguments, for messages: "KEY VALUE|absent"
    bool isExpect = false;   // counted in the passed / failed summary
    // Checks the arguments while parsing; returns the reason they are wrong.
    std::optional<std::string> (*check)(Args args) = nullptr;
    Outcome (*run)(RunContext& ctx, Args args) = nullptr;
};

// Every command the runner knows.
std::span<const Command> allCommands();

// The groups joined by allCommands().
std::span<const Command> coreCommands();   // engine, scenes, preferences, fields, clock
std::span<const Command> uiCommands();     // screen, keys and device
std::span<const Command> driveCommands();  // the car
std::span<const Command> adCommands();     // ad networks and analytics
std::span<const Command> replayCommands(); // recording and playing back replays

// Argument checks shared by the groups. Each returns the reason when the word does not fit.
namespace check {
std::optional<std::string> count(Args args, size_t min, size_t max, std::string_view usage);
std::optional<std::string> integer(const Token& t, std::string_view what);
std::optional<std::string> number(const Token& t, std::string_view what);
std::optional<std::string> oneOf(const Token& t, std::initializer_list<std::string_view> words,
                                 std::string_view what);
std::optional<std::string> path(const Token& t);
std::optional<std::string> target(const Token& t);
std::optional<std::string> field(const Token& target, const Token& field);
std::optional<std::string> value(const Token& t);
}  // namespace check

}  // namespace app

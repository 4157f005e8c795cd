#pragma once
// Scenario scripts: one command a line, `#` starts a comment, arguments with spaces are
// double-quoted. A script is parsed and checked as a whole before any line runs, so a typo on
// line 40 stops the run before line 1 changes anything.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Token {
    std::string text;     // without the quotes, escapes resolved
    bool quoted = false;  // written in double quotes: always a string value
    bool operator==(const Token&) const = default;
};

// Splits one line into words. `"..."` is one word (`\"` and `\\` escape inside it); `#` at the
// start of a word begins a comment that runs to the end of the line (inside a word, as in
// `Canvas/#2`, it is literal). Returns the reason when the line cannot be split.
std::optional<std::string> tokenize(std::string_view line, std::vector<Token>& out);

struct Command;

struct ScriptLine {
    int number = 0;      // 1-based line number in the file
    std::string source;  // the line as written, trimmed, for echo and messages
    const Command* command = nullptr;
    std::vector<Token> args;  // the words after the command's name
};

struct Script {
    std::string name;  // file name, for messages
    std::vector<ScriptLine> lines;
};

struct ParseError {
    int line = 0;
    std::string reason;
};

// Parses TEXT against COMMANDS: every line must name a known command and pass its argument
// check. Returns the first error instead.
struct ParseResult {
    Script script;
    std::optional<ParseError> error;
};
ParseResult parseScript(std::string_view text, std::span<const Command> commands,
                        std::string name = "script");

}  // namespace app

/*
 * Turns script text into lines that are ready to run: each line is split into words, matched to a
 * command by its leading words, and its remaining words are checked as arguments. The first error
 * ends the parse with its line number, so a caller that heeds it finds bad arguments before
 * anything has run.
 */
#include "app/Script.h"

#include "app/Commands.h"
#include "platform/base/Log.h"

namespace app {

namespace {

// Counting '\r' as space lets files with Windows line ends parse; '\n' is absent because
// parseScript splits on it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Number of words in a command name ("expect pref" has two).
size_t wordCount(std::string_view name) {
    // Relies on single spaces between the words of a command name.
    size_t n = 1;
    for (char c : name) n += c == ' ';
    return n;
}

// True when the line begins with the words of the name; further words are arguments. A quoted word
// never matches, so "record" in quotes is no command.
bool nameMatches(std::string_view name, std::span<const Token> words) {
    size_t i = 0;
    while (!name.empty()) {
        size_t space = name.find(' ');
        std::string_view word = name.substr(0, space);
        if (i >= words.size() || words[i].quoted || words[i].text != word) return false;
        ++i;
        name = space == std::string_view::npos ? std::string_view{} : name.substr(space + 1);
    }
    return true;
}

}  // namespace

std::optional<std::string> tokenize(std::string_view line, std::vector<Token>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        // Reached only between words, so the '#' in a#b or in quotes is kept as text.
        if (line[i] == '#') break;  // comment to the end of the line
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                t.text += c;
            }
            if (!closed) return "unterminated quoted argument";
            if (i < line.size() && !isSpace(line[i]))
                return sd::cat("unexpected text right after the quoted argument \"", t.text, "\"");
        } else {
            while (i < line.size() && !isSpace(line[i])) {
                if (line[i] == '"')
                    return sd::cat("a quote inside the word \"", t.text,
                                   "...\": quote the whole argument");
                t.text += line[i++];
            }
        }
        // An empty pair of quotes also gets here and gives an empty argument.
        out.push_back(std::move(t));
    }
    return std::nullopt;
}

ParseResult parseScript(std::string_view text, std::span<const Command> commands,
                        std::string name) {
    ParseResult result;
    result.script.name = std::move(name);
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);  // a byte-order mark from some editors
    int number = 0;
    std::vector<Token> words;
    while (!text.empty()) {
        // Counts blank and comment lines too, so the numbers agree with an editor's.
        ++number;
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);

        if (auto err = tokenize(raw, words)) {
            result.error = ParseError{number, *err};
            return result;
        }
        if (words.empty()) continue;

        const Command* best = nullptr;
        // The longest matching name wins, whatever the table order: "expect pref" would beat a
        // plain "expect".
        for (const Command& c : commands)
            if (nameMatches(c.name, words) && (!best || wordCount(c.name) > wordCount(best->name)))
                best = &c;
        if (!best) {
            std::string shown = words[0].text;
            bool family = false;  // "expect", "pref", ...: name the word that did not match
            for (const Command& c : commands)
                family = family || c.name.starts_with(words[0].text + " ");
            if (family && words.size() > 1) shown += " " + words[1].text;
            result.error = ParseError{number, sd::cat("unknown command \"", shown, "\"")};
            return result;
        }
        ScriptLine line;
        line.number = number;
        line.source = std::string(trim(raw));
        // Points into the caller's table, which must outlive the script.
        line.command = best;
        line.args.assign(words.begin() + static_cast<long>(wordCount(best->name)), words.end());
        if (best->check) {
            if (auto err = best->check(line.args)) {
                result.error = ParseError{number, sd::cat(best->name, ": ", *err)};
                return result;
            }
        }
        result.script.lines.push_back(std::move(line));
    }
    return result;
}

}  // namespace app

// Measures the author time of each stunt level, the time its medals are set from
// (content/tk/AuthorTime.h). It writes the table of author times as a source file and,
// optionally, the medal table into a README between the markers <!-- medals --> and
// <!-- /medals -->.
//
//   stunt_author_times [--write FILE] [--readme FILE]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/tk/AuthorTime.h"
#include "platform/base/Log.h"
#include "play/StuntMedals.h"
#include "play/StuntProgress.h"

namespace {

// The author time of LEVEL, with a word on stderr when the pilot needs a respawn or fails.
int authorTime(int level) {
    // The level counts from 0 and the messages add one. A time of 0 stands for a run that did not
    // finish and is passed on as it is, while a run with a respawn keeps its time.
    const content::AuthorTime t = content::measureAuthorTime(level);
    if (t.ms == 0)
        std::cerr << "level " << level + 1 << ": the pilot does not finish; it has no medals\n";
    else if (!t.clean)
        std::cerr << "level " << level + 1 << ": the pilot finishes only with a respawn\n";
    return t.ms;
}

// Builds the text of the generated source file. The array's size comes from the list, so it
// follows the number of levels measured.
std::string source(const std::vector<int>& times) {
    std::ostringstream s;
    s << "// The playtest pilot's finish time of each stunt level in milliseconds, the author "
         "time\n"
         "// the level's medals are set from. Written by tools/stunt_author_times; measure again "
         "after\n"
         "// changing the levels (content/README.md says how) rather than editing by hand.\n"
         "#include <array>\n\n#include \"play/StuntMedals.h\"\n\nnamespace tk {\n\nnamespace {\n"
         "constexpr std::array<int, "
      << times.size() << "> kAuthorTimesMs = {\n";
    // A level without a finish is written as 0 and not left out, so that index i stays level i +
    // 1.
    for (size_t i = 0; i < times.size(); ++i)
        s << "    " << times[i] << ",  // level " << i + 1 << "\n";
    s << "};\n}  // namespace\n\nstd::span<const int> stuntAuthorTimesMs() { return "
         "kAuthorTimesMs; }\n\n"
         "}  // namespace tk\n";
    return s.str();
}

std::string table(const std::vector<int>& times) {
    std::ostringstream s;
    s << "| level | author s | gold s | silver s | bronze s |\n|---|---|---|---|---|\n";
    for (size_t i = 0; i < times.size(); ++i) {
        // No author time means no medals, but the level keeps its row.
        if (times[i] <= 0) {
            s << "| " << i + 1 << " | - | - | - | - |\n";
            continue;
        }
        // The medal times come from the times just measured. They are in milliseconds, so 65432 is
        // printed as 65.43.
        const tk::MedalTimes m = tk::medalTimesFor(times[i]);
        char row[160];
        std::snprintf(row, sizeof row, "| %zu | %.2f | %.2f | %.2f | %.2f |\n", i + 1,
                      m.author / 1000.0, m.gold / 1000.0, m.silver / 1000.0, m.bronze / 1000.0);
        s << row;
    }
    return s.str();
}

// Replaces what stands between the markers and keeps the markers, so the tool can be run again on
// the same file. A file that cannot be read gives an empty string, finds no markers and returns
// false before anything is written.
bool writeBetweenMarkers(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    std::string s = all.str();
    // The opening marker includes its line break, so it must end its line in the README. The table
    // ends with a break of its own, which puts the closing marker on a new line.
    const std::string open = "<!-- medals -->\n", close = "<!-- /medals -->";
    const size_t a = s.find(open), b = s.find(close);
    if (a == std::string::npos || b == std::string::npos || b < a) {
        std::cerr << file << ": no <!-- medals --> ... <!-- /medals --> markers\n";
        return false;
    }
    s = s.substr(0, a + open.size()) + text + s.substr(b);
    std::ofstream(file) << s;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string write, readme;
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value fails the second test and ends in the usage
        // message with status 2.
        if (!std::strcmp(argv[i], "--write") && i + 1 < argc) {
            write = argv[++i];
        } else if (!std::strcmp(argv[i], "--readme") && i + 1 < argc) {
            readme = argv[++i];
        } else {
            std::cerr << "usage: stunt_author_times [--write FILE] [--readme FILE]\n";
            return 2;
        }
    }
    sd::log::setStderrLevel(sd::LogLevel::Error);
    std::vector<int> times;
    // The last level is included. All levels are measured before either file is written.
    for (int level = 0; level <= tk::kLastRegularStuntLevel; ++level) {
        times.push_back(authorTime(level));
        std::cout << "level " << level + 1 << ": " << tk::formatRunTime(times.back()) << "\n"
                  << std::flush;
    }
    if (!write.empty()) {
        std::ofstream out(write);
        out << source(times);
        // A stream that failed to open stays in a failed state, so this check after the insertion
        // covers that case too.
        if (!out) {
            std::cerr << write << ": cannot write\n";
            return 1;
        }
    }
    // The source file is written by now, so missing markers in the README end with status 1 but
    // leave the new times in place.
    if (!readme.empty() && !writeBetweenMarkers(readme, table(times))) return 1;
    return 0;
}

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

// The log file is rotated at its size limit: it and the one older generation stay bounded.
TEST(Log, TheFileIsRotatedAtItsSizeLimit) {
    std::string tmpl = (fs::temp_directory_path() / "sd-log-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path dir = tmpl;
    const fs::path file = dir / "stuntdrive.log";
    log::setStderrLevel(LogLevel::Off);
    log::setFile(file, 2000);
    for (int i = 0; i < 500; ++i) logInfo(cat("line ", i, " of a long run"));
    log::setFile({});
    log::setStderrLevel(LogLevel::Info);
    EXPECT_LE(fs::file_size(file), 2000u);
    EXPECT_LE(fs::file_size(dir / "stuntdrive.log.1"), 2000u);
    EXPECT_GT(fs::file_size(dir / "stuntdrive.log.1"), 1500u);
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
    fs::remove_all(dir);
}

// A bounded capture keeps the most recent lines; one of size 0 keeps none.
TEST(Log, CapturesKeepAtMostTheirBound) {
    log::setStderrLevel(LogLevel::Off);
    LogCapture bounded(100), none(0), all;
    for (int i = 0; i < 1000; ++i) logInfo(cat("event ", i));
    log::setStderrLevel(LogLevel::Info);
    EXPECT_LE(bounded.lines().size(), 100u);
    EXPECT_TRUE(bounded.contains("event 999"));
    EXPECT_FALSE(bounded.contains("event 0"));
    EXPECT_EQ(bounded.lines().size() + bounded.dropped(), 1000u);
    EXPECT_TRUE(none.lines().empty());
    EXPECT_EQ(all.lines().size(), 1000u);
}

// Outside text keeps to its one line: control characters are written out, in the file, on
// the captures and on stderr, so no text can forge a line of its own.
TEST(Log, ControlCharactersAreEscapedSoEveryMessageIsOneLine) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text, \"quoted\" and \\ kept", "plain text, \"quoted\" and \\ kept"},
        {"body\n2027-01-03 12:00:00 [error] forged", "body\\n2027-01-03 12:00:00 [error] forged"},
        {"cr\rtab\tbell\a", "cr\\rtab\\tbell\\x07"},
        {std::string("nul\0kept", 8), "nul\\0kept"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeControls(c.in), c.out);

    std::string tmpl = (fs::temp_directory_path() / "sd-log-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path file = fs::path(tmpl) / "stuntdrive.log";
    log::setStderrLevel(LogLevel::Off);
    log::setFile(file);
    LogCapture capture;
    for (const auto& c : cases) logInfo(c.in);
    log::setFile({});
    log::setStderrLevel(LogLevel::Info);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].ends_with("[info] " + cases[i].out)) << lines[i];
        EXPECT_EQ(capture.lines()[i].text, cases[i].out);
    }
    fs::remove_all(tmpl);
}

}  // namespace
}  // namespace sd

// The analytics service: the in-memory record, the JSON lines file and its switch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

using namespace sd;

namespace {

// Binary mode keeps the newline bytes as they are on disk, so results compare byte for byte. A
// file that can't be opened gives an empty string rather than an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder named after the running test. Tests declare it before their Engine, so the engine is
// destroyed first and the folder is removed after it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path =
            std::filesystem::temp_directory_path() /
            cat("sd-analytics-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left, since the destructor would not have run then;
        // removing a missing path is no error.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(Analytics, EscapesNamesIntoValidJson) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Valid SDK", "Valid SDK"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"line\nbreak\ttab", "line\\nbreak\\ttab"},
        {std::string("nul\0x", 5), "nul\\u0000x"},
        {"\x01\x1f", "\\u0001\\u001f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"bad \xff byte", "bad \\ufffd byte"},
        {"cut \xe2\x82", "cut \\ufffd\\ufffd"},
        {"surrogate \xed\xa0\x80", "surrogate \\ufffd\\ufffd\\ufffd"},
    };
    for (const Case& c : cases) EXPECT_EQ(Analytics::jsonEscape(c.in), c.out) << c.in;
}

TEST(Analytics, WritesOneJsonLinePerEventWhenOn) {
    TempDir dir;
    Engine engine;
    // A fixed clock makes the expected timestamps exact.
    engine.clock().set(DateTime::local(2024, 5, 1, 12, 30, 5));
    auto& a = engine.service<Analytics>();
    a.configure(dir.path, true);
    a.report("Valid SDK");
    a.report("RewardVideo \"quoted\"");
    EXPECT_EQ(readFile(dir.path / "analytics.jsonl"),
              "{\"time\": \"2024-05-01 12:30:05\", \"name\": \"Valid SDK\"}\n"
              "{\"time\": \"2024-05-01 12:30:05\", \"name\": \"RewardVideo \\\"quoted\\\"\"}\n");
    EXPECT_TRUE(a.reported("Valid SDK"));
    // The whole name must match; a prefix of a reported name does not count.
    EXPECT_FALSE(a.reported("Valid"));
    EXPECT_EQ(a.count("Valid SDK"), 1u);
    EXPECT_EQ(a.recentNames(), "Valid SDK, RewardVideo \"quoted\"");
}

TEST(Analytics, OffKeepsEventsInMemoryButWritesNothing) {
    TempDir dir;
    Engine engine;
    auto& a = engine.service<Analytics>();
    a.configure(dir.path, false);
    a.report("Valid Device");
    EXPECT_TRUE(a.reported("Valid Device"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "analytics.jsonl"));
}

TEST(Analytics, AnUnwritableFileWarnsOnceAndKeepsGoing) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "analytics.jsonl");  // a folder in the way
    Engine engine;
    auto& a = engine.service<Analytics>();
    a.configure(dir.path, true);
    // Capturing starts after configure, so the count below covers what the two reports log.
    LogCapture log;
    a.report("one");
    a.report("two");
    EXPECT_EQ(a.events().size(), 2u);
    size_t warnings = 0;
    // Each comparison adds 0 or 1, which counts the matching lines.
    for (auto& l : log.lines()) warnings += l.text.find("analytics") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

// The file is rotated at its size limit, as the log is: it and one older generation stay
// bounded however long the game runs, across restarts too.
TEST(Analytics, TheFileIsRotatedAtItsSizeLimit) {
    TempDir dir;
    // The second engine starts on the files the first one left. A line takes about 55 bytes, so
    // 2000 bytes hold some 36 events and 300 per run rotate the file many times.
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        Analytics& a = engine.service<Analytics>();
        a.configure(dir.path, true, 2000);
        for (int i = 0; i < 300; ++i) a.report(cat("event ", run, "-", i));
    }
    const auto file = dir.path / "analytics.jsonl";
    EXPECT_LE(std::filesystem::file_size(file), 2000u);
    EXPECT_LE(std::filesystem::file_size(dir.path / "analytics.jsonl.1"), 2000u);
    // The older generation must be nearly full, which shows that rotation waits until the limit is
    // close.
    EXPECT_GT(std::filesystem::file_size(dir.path / "analytics.jsonl.1"), 1500u);
    EXPECT_NE(readFile(file).find("\"event 1-299\""), std::string::npos) << "the newest is kept";
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

// The whole program through runApp: exit statuses and what is said on each stream.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

class AppRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() /
            ("stuntdrive-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string script(const std::string& text) {
        std::filesystem::create_directories(dir);
        auto file = dir / "test.sd";
        std::ofstream(file) << text;
        return file.string();
    }
    int run(std::vector<std::string> args) {
        std::vector<std::string_view> views(args.begin(), args.end());
        out.str({});
        err.str({});
        return app::runApp(views, out, err);
    }
    std::string data() const { return (dir / "data").string(); }

    std::filesystem::path dir;
    std::ostringstream out, err;
};

}  // namespace

TEST_F(AppRun, ExitStatusTellsHowTheRunWent) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("usage: stuntdrive"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out.str().rfind("stuntdrive ", 0), 0u);
    EXPECT_EQ(run({"--headless", "--warp"}), 2);
    EXPECT_NE(err.str().find("unknown option --warp"), std::string::npos);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);

    std::string bad = script("boot\nframes 2\nwarp 9\n");
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", bad}), 2);
    EXPECT_NE(err.str().find("test.sd:3: unknown command \"warp\""), std::string::npos)
        << err.str();
    EXPECT_EQ(out.str(), "");  // nothing ran
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));

    std::string failing = script("boot\nexpect scene TK_MainMenu\n");
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", failing}), 1);
    EXPECT_NE(out.str().find("\n0 passed, 1 failed\n"), std::string::npos) << out.str();

    std::string passing = script("boot\nexpect scene TK_Splash\npref set int coins 7\n");
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", passing}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "stuntdrive.log"));
}

TEST_F(AppRun, FreshEmptiesTheSavedGameAndKeepsItOtherwise) {
    EXPECT_EQ(
        run({"--headless", "--data-dir", data(), "--script", script("pref set int coins 7\n")}), 0);
    std::string check = script("expect pref coins 7\n");
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", check}), 0) << out.str();
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--fresh", "--script", check}), 1)
        << out.str();
}

TEST_F(AppRun, AWrongArgumentLosesNothing) {
    EXPECT_EQ(
        run({"--headless", "--data-dir", data(), "--script", script("pref set int coins 7\n")}), 0);
    // --fresh empties the saved game only once every argument has been checked.
    std::string check = script("expect pref coins 7\n");
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--fresh", "--scene", "TK_Nowhere",
                   "--script", check}),
              2);
    EXPECT_NE(err.str().find("--scene TK_Nowhere: no such scene"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", check}), 0) << out.str();
}

TEST_F(AppRun, ASavedGameInUseStopsWithStatus3) {
    auto held = sd::PreferenceStore::open(dir / "data" / "prefs.db");
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--fresh", "--script", script("boot\n")}),
              3);
    EXPECT_NE(err.str().find("in use by another running game"), std::string::npos) << err.str();
    held.reset();
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", script("boot\n")}), 0);
}

TEST_F(AppRun, ScreenshotNeedsAWindow) {
    EXPECT_EQ(run({"--headless", "--screenshot", (dir / "a.png").string(), "--frames", "5"}), 2);
    EXPECT_NE(err.str().find("--screenshot needs the window front end"), std::string::npos);
}

// A script must be a regular file of sensible size: anything else is named with its reason and
// status 2, before a data folder is made (it used to read /dev/zero until memory ran out, and
// ran a folder or /proc/self/mem as an empty script that passed).
TEST_F(AppRun, OnlyARegularScriptFileOfSensibleSizeIsRead) {
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "pipe.sd";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto big = dir / "big.sd";
    {
        std::ofstream out(big);
        for (int i = 0; i < 600'000; ++i) out << "frames 1\n";  // 5.4 MB
    }
    struct Case {
        std::string file, reason;
    } cases[] = {
        {"/dev/zero", "is not a regular file"},
        {dir.string(), "is a folder"},
        {"/proc/self/mem", "cannot be read"},
        {fifo.string(), "is not a regular file"},
        {big.string(), "is too large"},
        {(dir / "missing.sd").string(), "cannot be opened: No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", c.file}), 2);
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    }
}

// The root of the file system and the device, process and kernel trees never hold the game's
// files, also when reached through a symlink; nothing is created there.
TEST_F(AppRun, SystemFoldersAreRefusedAsTheDataFolder) {
    std::filesystem::create_directories(dir);
    std::filesystem::create_directory_symlink("/dev", dir / "devices");
    const std::string passing = script("boot\n");
    const std::vector<std::string> folders = {
        "/",          "/dev",        "/dev/shm/stuntdrive-test",
        "/proc/self", "/sys/kernel", (dir / "devices" / "sd").string(),
        "/tmp/../"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(run({"--headless", "--data-dir", folder, "--script", passing}), 1);
        EXPECT_NE(err.str().find("the data folder"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_FALSE(std::filesystem::exists("/dev/shm/stuntdrive-test"));
    EXPECT_FALSE(std::filesystem::exists("/prefs.db"));
    EXPECT_FALSE(std::filesystem::exists("/dev/prefs.db"));
}

// A pipe where the game keeps a file (the saved game, the log, the analytics) stops the start
// at once with status 1 and a message naming the file; it used to wait for ever.
TEST_F(AppRun, APipeInTheDataFolderStopsTheStartWithStatus1) {
    alarm(60);  // a hang fails the test instead of stalling the suite
    for (const char* name : {"prefs.db", "stuntdrive.log", "analytics.jsonl"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(dir / "data");
        std::filesystem::create_directories(dir / "data");
        const auto pipe = dir / "data" / name;
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        EXPECT_EQ(run({"--headless", "--data-dir", data(), "--script", script("boot\n")}), 1);
        EXPECT_NE(err.str().find(pipe.string()), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
    }
    alarm(0);
}

// With a display, a replay plays in the window and ends with the same check as headless.
TEST_F(AppRun, AReplayPlaysInTheWindowWhereThereIsOne) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    const std::string file = (dir / "run.sdr").string();
    std::string rec = script("pref set int modes 1\npref set int stuntLevels 0\nscene TK_Gameplay\nrecord \"" +
                             file + "\" 3\nframes 200\nrecord stop\n");
    ASSERT_EQ(run({"--headless", "--data-dir", data(), "--script", rec}), 0) << out.str();

    EXPECT_EQ(run({"--data-dir", data(), "--replay", file}), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("replayed 200 frames of TK_Gameplay: it ended where the recording did"),
              std::string::npos)
        << out.str();

    std::filesystem::resize_file(file, 100);
    EXPECT_EQ(run({"--data-dir", data(), "--replay", file}), 1);
    EXPECT_NE(out.str().find("truncated"), std::string::npos) << out.str();
}

// A replay path that names no file fails with its reason, however odd the path: one with a
// newline or a quote in it is still the one path tried, never split into script lines.
TEST_F(AppRun, AReplayOfNoFileFailsWithItsReason) {
    for (const std::string name : {"no\nfile.sdrp", "say \"hi\".sdrp", "missing.sdrp"}) {
        const std::string path = (dir / name).string();
        EXPECT_EQ(run({"--headless", "--data-dir", data(), "--replay", path}), 1) << out.str();
        EXPECT_NE(out.str().find("is not a readable file"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("0 passed, 2 failed"), std::string::npos) << out.str();
    }
    // A file of that name is played, newline and all.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "no\nfile.sdrp") << "SDRP";
    EXPECT_EQ(
        run({"--headless", "--data-dir", data(), "--replay", (dir / "no\nfile.sdrp").string()}), 1);
    EXPECT_NE(out.str().find("refused: not a replay file"), std::string::npos) << out.str();
}

// --track plays a track file in the stunt scene; a refused file stops the start with its line
// and reason, before a data folder is made; --publish-track is the editor's helper run.
TEST_F(AppRun, ATrackFilePlaysOrIsRefusedWithItsReason) {
    std::filesystem::create_directories(dir);
    const auto track = [this](const std::string& name, const std::string& pieces) {
        const auto file = dir / name;
        std::ofstream(file) << "stuntdrive-track 1\nname Short hop\nstate draft\n" << pieces << "end\n";
        return file.string();
    };
    const std::string good = track("hop.track", "S80\nC3\nV70\nU20/3\nG12/2\nS60\n");
    const std::string drive = script(
        "frames 3\nexpect scene TK_Gameplay\nexpect text Canvas/HUD/LevelTitle/Text \"Short hop\"\nautopilot\n"
        "expect active Canvas/LevelComplete\n");
    EXPECT_EQ(run({"--headless", "--data-dir", data(), "--track", good, "--script", drive}), 0) << out.str();

    const std::string bad = track("bad.track", "S80\nSnan\n");
    EXPECT_EQ(run({"--headless", "--data-dir", (dir / "other").string(), "--track", bad, "--script", drive}), 2);
    EXPECT_NE(err.str().find("bad.track\" refused: line 5: \"Snan\": its length is not a finite number"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir / "other"));
    EXPECT_EQ(run({"--headless", "--track", good, "--scene", "TK_MainMenu"}), 2);
    EXPECT_NE(err.str().find("--track plays the track in the stunt scene"), std::string::npos) << err.str();

    EXPECT_EQ(run({"--publish-track", good}), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("Published! Author time"), std::string::npos) << out.str();
    std::ifstream published(good);
    std::string text((std::istreambuf_iterator<char>(published)), {});
    EXPECT_NE(text.find("state published\nauthor-time "), std::string::npos) << text;
    const std::string gap = track("gap.track", "S80\nU20/2\nG110/0\nS60\n");
    EXPECT_EQ(run({"--publish-track", gap}), 1) << out.str() << err.str();
    EXPECT_NE(out.str().find("could not finish"), std::string::npos) << out.str();
}

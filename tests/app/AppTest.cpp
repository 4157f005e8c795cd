// The whole program through runApp: exit statuses and what is said on each stream.
#include <gtest/gtest.h>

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

// The track editor played in the window with the mouse: from the level selection's "Create" a
// small track is built (a straight with coins, a ramp, a gap and the landing after the start;
// the finish comes after the last piece), test-driven and back in the editor as it was,
// published by the test pilot, then played from "My tracks"; a built-in level opened in the
// editor as the start of a track of the player's own. Needs a display.
#include <filesystem>
#include <string>

#include "MenuClicks.h"
#include "TestScene.h"
#include "content/Content.h"
#include "content/editor/TrackEditor.h"
#include "content/editor/TrackSession.h"
#include "content/tracks/BuiltInTracks.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/window/WindowApp.h"

using namespace sd;
namespace fs = std::filesystem;

namespace {

class TrackEditorWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        // The game program publishes in a helper run: the one built beside this test.
        const fs::path game =
            fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "stuntdrive";
        if (!fs::exists(game)) GTEST_SKIP() << "no game program at " << game;
        fs::remove_all(folder);
        engine.setPrefs(PreferenceStore::inMemory());
        engine.prefs().setInt("PolicyAgreed", 1);
        content::registerScenes(engine);
        auto& session = engine.service<editor::TrackSession>();
        session.folder = folder;
        session.publisher = game;
        engine.loadScene("TK_LevelSelection");
        app = std::make_unique<WindowApp>(engine, wtest::hiddenWindow());
    }
    void TearDown() override { fs::remove_all(folder); }

    bool frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!app->stepOneFrame()) return false;
        return true;
    }
    bool reach(const std::string& scene) { return wtest::reachScene(engine, *app, scene); }
    void click(const std::string& path) { ASSERT_TRUE(wtest::clickObject(engine, *app, path)); }
    std::string text(const std::string& path) {
        GameObject* g = engine.find(path);
        return g && g->getComponent<Text>() ? g->getComponent<Text>()->text : "";
    }
    TrackEditor& editorScreen() { return *engine.find("TrackEditor")->getComponent<TrackEditor>(); }

    fs::path folder = fs::temp_directory_path() / "stuntdrive-editor-window-test";
    Engine engine;
    std::unique_ptr<WindowApp> app;
};

}  // namespace

TEST_F(TrackEditorWindow, BuildTestDrivePublishAndPlayFromMyTracks) {
    ASSERT_TRUE(frames(3));
    click("Canvas/ModeSelection/Modes/Stunt");
    click("Canvas/LevelPanel/Create");
    ASSERT_TRUE(reach("TrackEditor"));
    for (const char* piece : {"Place C", "Place S", "Place U", "Place G", "Place S"})
        click(std::string("Canvas/Palette/") + piece);
    EXPECT_EQ(editorScreen().recipe, "S60 C4 S40 U20/3 G12/2 S40");
    EXPECT_TRUE(editorScreen().ready) << editorScreen().problem;
    // A click on the road in the view picks the piece there: the middle of the screen is the
    // middle of the track, the second straight.
    const Vec2 middle = engine.service<UISystem>().screenSize() * 0.5f;
    app->sendMouseMotion(middle);
    app->sendMouseButton(middle, true);
    app->sendMouseButton(middle, false);
    ASSERT_TRUE(frames(3));
    EXPECT_EQ(editorScreen().selected, 2);
    // The ramp selected from the list, then a look round it in the orbit view.
    click("Canvas/Pieces/Row 4");
    EXPECT_EQ(editorScreen().selected, 3);
    click("Canvas/TopBar/View");
    ASSERT_TRUE(frames(20));
    wtest::keepIfAsked(app->capture(), "track_editor_orbit");
    click("Canvas/TopBar/View");
    ASSERT_TRUE(frames(5));
    wtest::keepIfAsked(app->capture(), "track_editor");

    click("Canvas/TopBar/TestDrive");
    ASSERT_TRUE(reach("TK_Gameplay"));
    EXPECT_EQ(text("Canvas/HUD/LevelTitle/Text"), "New track");
    ASSERT_TRUE(frames(400));  // the intro, then the car on the track
    click("Canvas/BackToEditor");
    ASSERT_TRUE(reach("TrackEditor"));
    EXPECT_EQ(editorScreen().selected, 3);
    EXPECT_EQ(editorScreen().recipe, "S60 C4 S40 U20/3 G12/2 S40");

    click("Canvas/TopBar/Publish");
    EXPECT_TRUE(editorScreen().published) << editorScreen().message;
    EXPECT_GT(editorScreen().authorMs, 5000);
    click("Canvas/Tools/Back");
    ASSERT_TRUE(reach("TK_LevelSelection"));

    click("Canvas/ModeSelection/Modes/Stunt");
    click("Canvas/LevelPanel/MyTracks");
    EXPECT_EQ(text("Canvas/MyTracks/Row 1/Name"), "New track");
    EXPECT_NE(text("Canvas/MyTracks/Row 1/Info").find("Author "), std::string::npos);
    wtest::keepIfAsked(app->capture(), "my_tracks");
    // A built-in level opened as the start of a track of the player's own.
    click("Canvas/MyTracks/NextLevel");
    click("Canvas/MyTracks/NextLevel");
    click("Canvas/MyTracks/EditLevel");
    ASSERT_TRUE(reach("TrackEditor"));
    EXPECT_EQ(editorScreen().recipe, tracks::recipeOf(tracks::builtInTrack(2)));
    EXPECT_FALSE(editorScreen().published);
    ASSERT_TRUE(frames(5));
    wtest::keepIfAsked(app->capture(), "track_editor_level");
    click("Canvas/Tools/Back");
    ASSERT_TRUE(reach("TK_LevelSelection"));
    click("Canvas/ModeSelection/Modes/Stunt");
    click("Canvas/LevelPanel/MyTracks");
    EXPECT_EQ(text("Canvas/MyTracks/Row 1/Name"), "My level 3");
    EXPECT_EQ(text("Canvas/MyTracks/Row 2/Name"), "New track");
    click("Canvas/MyTracks/Row 2/Play");
    ASSERT_TRUE(reach("TK_Gameplay"));
    EXPECT_EQ(text("Canvas/HUD/LevelTitle/Text"), "New track");
    GameObject* back = engine.find("Canvas/BackToEditor");
    EXPECT_TRUE(!back || !back->activeInHierarchy())
        << "no way back to the editor from a track played";
    ASSERT_TRUE(frames(420));
    wtest::keepIfAsked(app->capture(), "my_track_in_play");
}

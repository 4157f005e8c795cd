/*
 * Builds, in code alone, the gameplay scene that the play tests run in, and supplies the lookups
 * they use. load() keeps the wanted options, registers the menu and gameplay scenes on its first
 * call, loads the gameplay scene and runs a frame so that its components start. The builder reads
 * the options whenever the scene is built, so a reload started by game code gets the same scene as
 * the last load(). All references between controllers, panels and labels are filled in while
 * building, before that first frame.
 */
#include "Fixture.h"

SD_REGISTER(AdCalls)
SD_REGISTER(ScoreManager)
SD_REGISTER(checkpoint)

using namespace sd;

namespace {

// Without a parent the object becomes a root of the scene, and roots are where object() begins its
// search, so a name used here is also the first part of a test's path.
GameObject& make(Scene& s, std::string name, GameObject* parent = nullptr, bool active = true) {
    GameObject& g = s.create(std::move(name), parent);
    if (!active) g.setActive(false);
    return g;
}

Text& makeLabel(Scene& s, std::string name, GameObject* parent = nullptr, bool active = true) {
    return make(s, std::move(name), parent, active).addComponent<Text>();
}

// The two controllers come first because everything after them is stored in their fields. Many
// objects are deliberately built in the opposite state to the one a test expects later, so that a
// check sees a real switch.
void buildGameplay(Scene& s, const SceneOptions& o) {
    GameObject& controller = make(s, "GameController");
    auto& gc = controller.addComponent<TK_GameController>();
    GameObject& manager = make(s, "GameManager");
    auto& custom = manager.addComponent<Custom>();

    // Car templates: tagged "Player", with a body, the trigger handler, a finish animation and
    // the audio child the pause menu switches.
    for (int i = 0; i < o.cars; ++i) {
        // Templates are not the running car: the game clones one, and tests look for the copy
        // under a name such as "Car1(Clone)".
        GameObject& car = s.createTemplate("Car" + std::to_string(i));
        car.tag = "Player";
        // No template stands on a start point (Car1 is at 10, 0, -50), so a car found at one must
        // have been moved there.
        car.transform().setPosition({static_cast<float>(i) * 10, 0, -50});
        // Without gravity the car stays exactly where it is put, which lets tests compare
        // positions for equality. They send it trigger and collision events by hand unless
        // carPhysics is set.
        car.addComponent<Rigidbody>().setUseGravity(o.carPhysics);
        if (o.carPhysics) car.addComponent<BoxCollider>().size = {2, 1, 4};
        car.addComponent<GameTriggers>();
        car.addComponent<Animation>().setEnabled(false);
        s.create("All Audio Sources", car);
        gc.players.emplace_back(&car);
    }

    // Stunt level templates: child 0 the start point, child 1 / child 0 the intro set.
    for (int i = 0; i < o.stuntLevels; ++i) {
        // Names count from one and the list from zero: index 30 is "Level 31", the endless track,
        // so a test for that mode needs 31 templates.
        GameObject& level = s.createTemplate("Level " + std::to_string(i + 1));
        // The order of creation matters: Start has to be child 0 and Intro child 1, because tests
        // take child(0) as the start point.
        GameObject& start = s.create("Start", level);
        // Starts lie 100 apart, index 2 at (0, 20, 200), so a car's position tells which level it
        // was placed on.
        start.transform().setPosition({0, 20, 100.0f * static_cast<float>(i)});
        start.transform().setRotation(Quat::euler(0, 90, 0));
        GameObject& intro = s.create("Intro", level);
        s.create("Cam", intro).setActive(false);
        custom.Levels.emplace_back(&level);
    }

    for (int i = 0; i < o.levelRecords; ++i) {
        Level_Data d;
        d.LevelObject = Ref<GameObject>(make(s, "LevelObj" + std::to_string(i), nullptr, false));
        GameObject& spawn = make(s, "Spawn" + std::to_string(i));
        // Spawn points are 5 apart along z, so record 1 spawns at (5, 1, 5) and can be told from
        // record 0.
        spawn.transform().setPosition({5, 1, 5.0f * static_cast<float>(i)});
        d.SpawnPoint = Ref<GameObject>(spawn);
        d.isTimeBased = o.timed;
        d.Minutes = o.minutes;
        d.Seconds = o.seconds;
        d.isRewardBase = o.rewardBase;
        d.coinReward = o.coinReward;
        d.gemReward = o.gemReward;
        gc.levels.push_back(d);
    }

    // A reference, so the assignments below fill the controller's own set of dialogues and not a
    // copy.
    Game_Dialogues& ui = gc.Game_Elements;
    ui.levelCompleteText = Ref<GameObject>(make(s, "LevelCompleteText", nullptr, false));
    ui.LevelComplete = Ref<GameObject>(make(s, "LevelComplete", nullptr, false));
    ui.levelFailedText = Ref<GameObject>(make(s, "LevelFailedText", nullptr, false));
    ui.LevelFailed = Ref<GameObject>(make(s, "LevelFailed", nullptr, false));
    GameObject& coinsObj = make(s, "CoinsObj");
    ui.gameCompleteRewardCoinsObj = Ref<GameObject>(coinsObj);
    ui.levelCompleteReward = Ref<Text>(makeLabel(s, "RewardLabel", &coinsObj));
    GameObject& gemsObj = make(s, "GemsObj");
    ui.gameCompleteRewardGemsObj = Ref<GameObject>(gemsObj);
    // With gemLabel off the reference stays empty, which lets a test play a scene whose gem label
    // was never assigned.
    if (o.gemLabel) ui.levelCompleteGem = Ref<Text>(makeLabel(s, "GemLabel", &gemsObj));
    ui.doubleRewardBtn = Ref<GameObject>(make(s, "DoubleBtn"));
    ui.PauseMenu = Ref<GameObject>(make(s, "PauseMenu", nullptr, false));
    ui.LoadingScreen = Ref<GameObject>(make(s, "Loading", nullptr, false));
    GameObject& timer = make(s, "Timer");
    ui.Timer = Ref<GameObject>(timer);
    ui.Timer_txt = Ref<Text>(makeLabel(s, "TimerText", &timer));

    // The run controller's objects.
    custom.levelstext = Ref<GameObject>(make(s, "LevelsText", nullptr, false));
    makeLabel(s, "Title", custom.levelstext.get());
    custom.env_other_mode = Ref<GameObject>(make(s, "EnvOther"));
    custom.env_stunts_mode = Ref<GameObject>(make(s, "EnvStunts", nullptr, false));
    custom.controlbuttons = Ref<GameObject>(make(s, "ControlButtons"));
    custom.pause_button = Ref<GameObject>(make(s, "PauseButton"));
    custom.stuntTimer = Ref<GameObject>(make(s, "StuntTimer", nullptr, false));
    custom.ControlObject = Ref<GameObject>(make(s, "ControlObject"));
    custom.animskipbutton = Ref<Button>(make(s, "AnimSkip").addComponent<Button>());
    GameObject& cont = make(s, "ContinueButton", nullptr, false);
    // Caption is created before Count, so Count is the panel's second child. Tests reach it as
    // "ContinueButton/Panel/Count".
    GameObject& contPanel = make(s, "Panel", &cont);
    make(s, "Caption", &contPanel);
    makeLabel(s, "Count", &contPanel);
    custom.continuebutton = Ref<GameObject>(cont);
    custom.respawnbutton = Ref<GameObject>(make(s, "RespawnButton", nullptr, false));
    custom.reeedembutton = Ref<GameObject>(make(s, "RedeemButton", nullptr, false));
    custom.levelbutton = Ref<GameObject>(make(s, "LevelButton", nullptr, false));
    custom.dlight = Ref<GameObject>(make(s, "DirectionalLight"));
    custom.its1 = Ref<GameObject>(make(s, "Traffic1", nullptr, false));
    custom.its2 = Ref<GameObject>(make(s, "Traffic2", nullptr, false));
    custom.infiniteObjective = Ref<GameObject>(make(s, "InfiniteObjective", nullptr, false));
    GameObject& objective = make(s, "ObjectiveUI", nullptr, false);
    makeLabel(s, "Text", &make(s, "Box", &objective));
    custom.objectiveUI = Ref<GameObject>(objective);
    custom.attackscount = Ref<GameObject>(makeLabel(s, "AttacksCount").gameObject());
    custom.attackcomplUI = Ref<GameObject>(make(s, "AttackCompleteUI", nullptr, false));
    custom.levelfailed1 = Ref<GameObject>(make(s, "DriftFailed", nullptr, false));
    // The two car positions differ only in the sign of x, 30 for car attack and -30 for the test
    // drive, so a mix-up between them shows at once.
    GameObject& carPos = make(s, "CarPos");
    carPos.transform().setPosition({30, 1, 0});
    custom.car_pos = Ref<GameObject>(carPos);
    GameObject& carPos1 = make(s, "CarPos1");
    carPos1.transform().setPosition({-30, 1, 0});
    custom.carpos_1 = Ref<GameObject>(carPos1);
    custom.time = Ref<Text>(makeLabel(s, "TestDriveTime", nullptr, false));

    GameObject& complete = make(s, "LevelCompleteDialogue", nullptr, false);
    auto& panel = complete.addComponent<levelcomplete>();
    panel.levelcomCoins = Ref<Text>(makeLabel(s, "Payment", &complete));
    panel.coinsCollected = Ref<Text>(makeLabel(s, "Collected", &complete));
    // The stars are named from one, Star1 to Star3, and start hidden; their order in the list
    // follows the names.
    for (int i = 0; i < 3; ++i)
        panel.stars.emplace_back(&make(s, "Star" + std::to_string(i + 1), &complete, false));
    custom.LevelCompleteDialogue = Ref<GameObject>(complete);

    GameObject& failedDg = make(s, "LevelFailDG", nullptr, false);
    failedDg.addComponent<levelfailed>().levelfailecoins =
        Ref<Text>(makeLabel(s, "Paid", &failedDg));
    custom.LevelFailDG = Ref<GameObject>(failedDg);

    // With ads off there is no mediator in the scene and ads() finds nothing to return, so such a
    // test must not use its result.
    if (o.ads) make(s, "Ads").addComponent<AdCalls>();
    if (o.scoreManager) make(s, "Score").addComponent<ScoreManager>();
}

}  // namespace

void PlayFixture::load(SceneOptions opts) {
    // Stored before the load, because the builder reads this member when the scene is made.
    options = opts;
    // Tests call load() several times, often in a loop; the check keeps the two scenes from being
    // registered again.
    if (engine.sceneCount() == 0) {
        engine.registerScene("TK_MainMenu", [](Scene& s) { s.create("MainMenuRoot"); });
        // The lambda captures the fixture and not a copy of the options. A scene built with eight
        // cars therefore still has eight after the game restarts it.
        engine.registerScene("TK_Gameplay", [this](Scene& s) {
            ++gameplayLoads;
            buildGameplay(s, options);
        });
    }
    engine.loadScene("TK_Gameplay");
    engine.frame();
}

// The first part of the path is matched against the root names and the rest is handed to
// findChild: "ContinueButton/Panel/Count" looks for the root ContinueButton and then for
// "Panel/Count" below it. If a root with the right name lacks the child, the search goes on to the
// next root.
GameObject& PlayFixture::object(std::string_view path) {
    GameObject* g = nullptr;
    for (GameObject* root : engine.loadedRoots()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        if (root->name != head) continue;
        g = slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
        if (g) break;
    }
    // A wrong path throws with its text, so the test fails with a readable reason and the callers
    // can use the returned reference without a null check.
    if (!g) throw std::runtime_error("fixture object not found: " + std::string(path));
    return *g;
}

// The volume goes into the active scene, so load() has to come first and a later load() calls for
// a new volume. It is made as a trigger; a test that needs a solid obstacle calls
// setTrigger(false) on the returned collider.
Collider& PlayFixture::volume(std::string name, std::string tag, Vec3 pos, Quat rot) {
    GameObject& g = engine.activeScene()->create(std::move(name));
    g.tag = std::move(tag);
    g.transform().setPositionAndRotation(pos, rot);
    auto& box = g.addComponent<BoxCollider>();
    box.setTrigger(true);
    return box;
}

#include "content/drift/DriftSystem.h"

#include "content/drift/DriftTracks.h"
#include "content/ui/UiBuilder.h"
#include "drift/ScoreManager.h"
#include "drift/double_coins.h"
#include "play/Custom.h"
#include "play/TK_GameController.h"
#include "play/TemplateList.h"

namespace content {

using sd::Color;
using sd::GameObject;
using sd::Text;

namespace {

// Score points per coin at the end of a run: a good lap of track A (about 30000 points) pays
// about 1500 coins, so track B is a few good runs away.
constexpr int kPointsPerCoin = 20;
const Color kInk{0, 0, 0, 1};  // the score labels are black (and red just after a crash)
const Color kCard{0.03f, 0.06f, 0.14f, 0.94f};

// A score label that starts hidden (the counter shows it when it wakes), with a caption.
Text& scoreLabel(sd::Scene& s, GameObject& parent, const std::string& name, sd::Vec2 pos, sd::Vec2 size, int font,
                 const char* caption, const std::string& initial = {}) {
    Text& t = ui::label(s, parent, name, pos, size, initial, font, kInk);
    if (caption) ui::label(s, t.gameObject(), "Caption", {0, size.y * 0.5f + 14}, {size.x, 34}, caption, 28, kInk);
    t.gameObject().setActive(false);
    return t;
}

struct ResultLabels {
    GameObject* panel;
    Text *total, *coins, *total1, *coins1;
};

// The drift result panel: total and coins of the run (completed and failed runs fill their
// own labels, which sit in the same place), the double button, restart and menu.
ResultLabels buildResultPanel(sd::Scene& s, GameObject& canvas, TK_GameController& gc) {
    GameObject& panel = ui::box(s, canvas, "DriftResult", {0, -40}, {900, 560});
    panel.addComponent<sd::Image>().color = kCard;
    ui::label(s, panel, "Title", {0, 200}, {860, 110}, "Drift result", 76);
    ui::label(s, panel, "TotalCaption", {-220, 80}, {340, 80}, "Total", 52, Color(0.75f, 0.8f, 0.9f));
    ui::label(s, panel, "CoinsCaption", {-220, -10}, {340, 80}, "Coins", 52, Color(0.75f, 0.8f, 0.9f));
    ResultLabels r{&panel, nullptr, nullptr, nullptr, nullptr};
    r.total = &ui::label(s, panel, "Total", {160, 80}, {420, 90}, "", 64);
    r.total1 = &ui::label(s, panel, "TotalFailed", {160, 80}, {420, 90}, "", 64);
    r.coins = &ui::label(s, panel, "Coins", {160, -10}, {420, 90}, "", 64, Color(1, 0.85f, 0.2f));
    r.coins1 = &ui::label(s, panel, "CoinsFailed", {160, -10}, {420, 90}, "", 64, Color(1, 0.85f, 0.2f));
    GameObject& dbl = ui::box(s, panel, "DoubleCoins", {0, -120}, {480, 100});
    auto& doubler = dbl.addComponent<double_coins>();
    doubler.coins = sd::Ref<Text>(r.coins);
    auto& button = dbl.addComponent<sd::Button>();
    auto& face = dbl.addComponent<sd::Image>();
    face.color = Color(0.1f, 0.55f, 0.2f, 1);
    button.targetGraphic = sd::Ref<sd::Graphic>(&face);
    button.onClick.add(doubler, "double_drift");
    ui::label(s, dbl, "Text", {0, 0}, {480, 100}, "Double coins (video)", 44);
    ui::button(s, panel, "Restart", {-200, -225}, {320, 100}, "Restart", &gc, "restart");
    ui::goesBack(ui::button(s, panel, "MainMenu", {200, -225}, {320, 100}, "Menu", &gc, "mainMenu"));
    panel.setActive(false);
    return r;
}

ScoreManager& counter(GameObject& host, const ResultLabels& r, Text& chain, Text& total, Text& multiplier) {
    auto& sm = host.addComponent<ScoreManager>();
    sm.ScoreText = sd::Ref<Text>(&chain);
    sm.TotalScoreText = sd::Ref<Text>(&total);
    sm.ScoreMultiplierText = sd::Ref<Text>(&multiplier);
    sm.coinsmultiplier = kPointsPerCoin;
    sm.levelcomplete = sd::Ref<GameObject>(r.panel);
    sm.total_score = sd::Ref<Text>(r.total);
    sm.Coins_Reward = sd::Ref<Text>(r.coins);
    sm.total_score1 = sd::Ref<Text>(r.total1);
    sm.Coins_Reward1 = sd::Ref<Text>(r.coins1);
    return sm;
}

}  // namespace

void addDriftContent(sd::Scene& s, const DriftSceneParts& parts) {
    // Only the track this load drives is built (play/TemplateList.h).
    const auto& paths = driftTrackPaths();
    for (int i = 0; i < static_cast<int>(paths.size()); ++i)
        parts.run.driftenvironments.emplace_back(
            parts.everyTrack || i == parts.track
                ? &buildDriftTrack(s, i)
                : &tk::makeStandIn(s, paths[static_cast<size_t>(i)].name));
    parts.run.makeDriftEnvironment = [&s](int index) { return &buildDriftTrack(s, index); };

    ResultLabels result = buildResultPanel(s, parts.canvas, parts.levels);

    // The drift system: the score card at the top of the driving screen, with the counter.
    GameObject& system = ui::panel(s, parts.hud, "DriftSystem", Color::clear(), false);
    // A pale rounded card, so the counter's black ink reads over sky and sea alike.
    auto& plate = ui::card(s, system, "Plate", {0, 425}, {700, 170}, Color(1, 1, 1, 0.7f));
    plate.raycastTarget = false;
    // Nothing scored yet: the total reads 0 until the counter writes it after the first drift.
    Text& total = scoreLabel(s, system, "TotalScore", {-215, 400}, {260, 90}, 60, "TOTAL", "0");
    Text& chain = scoreLabel(s, system, "DriftScore", {55, 400}, {300, 110}, 84, "DRIFT");
    Text& mult = scoreLabel(s, system, "Multiplier", {270, 400}, {140, 110}, 72, nullptr);
    counter(system, result, chain, total, mult);
    parts.run.driftsystem = sd::Ref<GameObject>(system);

    // Car attack's counter: shown with the attack traffic, its labels at the top centre.
    GameObject& attack = s.create("AttackScore", parts.attackTraffic);
    Text& aTotal = scoreLabel(s, parts.hud, "AttackTotal", {-170, 430}, {240, 70}, 48, "TOTAL");
    Text& aChain = scoreLabel(s, parts.hud, "AttackDrift", {90, 430}, {260, 80}, 60, "DRIFT");
    Text& aMult = scoreLabel(s, parts.hud, "AttackMultiplier", {290, 430}, {140, 80}, 56, nullptr);
    counter(attack, result, aChain, aTotal, aMult);
}

}  // namespace content

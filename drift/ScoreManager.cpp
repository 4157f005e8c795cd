/*
 * Turns the car's slide into points and the points into coins. update() takes a reading from
 * measure() and hands it to count(), which grows the running chain while the car drifts and has
 * bank() fold it into the total after a long enough gap. wastescore() and DropScore() void the
 * chain and schedule colorchange() or ReturnDriftPenalty() to lift the pause they set. complete()
 * and fail() both go through endRun() first, so only the first of them pays; complete() banks the
 * open chain before paying, fail() does not.
 */
#include "drift/ScoreManager.h"

#include <cmath>
#include <limits>

#include "drift/double_coins.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "play/Show.h"
#include "play/Wallet.h"
#include "state/TK_SaveData.h"

SD_REGISTER(ScoreManager)

namespace {
constexpr int kMultiplierCeiling = 10;
constexpr int kPointsPerMultiplierStep = 5000;
constexpr float kCrashPause = 1.01f;    // seconds the counter rests after a crash
constexpr float kPenaltyPause = 1.0f;   // seconds drift detection rests after DropScore
const sd::Color kCrashColor{1, 0, 0, 1};
const sd::Color kLabelColor{0, 0, 0, 1};

void paint(const sd::Ref<sd::Text>& label, sd::Color c) {
    if (sd::Text* t = label.get()) t->color = c;
}

// The angle in degrees between A and B on the horizontal plane; 0 when either is flat zero.
float planarAngleDeg(sd::Vec3 a, sd::Vec3 b) {
    a.y = 0;
    b.y = 0;
    const float la = a.length(), lb = b.length();
    // A standing car has no direction of travel; returning 0 avoids a division by zero and reads
    // as no slide.
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the cosine of near-parallel vectors just past 1, where acos would give
    // NaN.
    const float c = std::clamp(sd::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * sd::kRad2Deg;
}

// A score step: the single-precision sum truncated toward zero, kept inside the int range.
int addPoints(int counter, float points) {
    const float sum = static_cast<float>(counter) + points;
    if (!std::isfinite(sum)) return counter;
    // As a float the largest int rounds up to 2147483648, so this catches the sums that do not fit
    // an int, for which the cast below would be undefined.
    if (sum >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(sum);
}
}  // namespace

// "colorchange" and "ReturnDriftPenalty" are also the strings passed to invoke() further down, so
// a rename has to be made in both places.
void ScoreManager::describe(sd::Describe<ScoreManager>& d) {
    d.field("PlayerCar", &ScoreManager::PlayerCar)
        .field("DriftAngleOffset", &ScoreManager::DriftAngleOffset)
        .field("DriftSpeed", &ScoreManager::DriftSpeed)
        .field("TimeoutThreshold", &ScoreManager::TimeoutThreshold)
        .field("ScoreText", &ScoreManager::ScoreText)
        .field("TotalScoreText", &ScoreManager::TotalScoreText)
        .field("ScoreMultiplierText", &ScoreManager::ScoreMultiplierText)
        .field("ScoreCounter", &ScoreManager::ScoreCounter)
        .field("ScoreMultiplier", &ScoreManager::ScoreMultiplier)
        .field("TotalScoreCounter", &ScoreManager::TotalScoreCounter)
        .field("ScoreCounterTimeout", &ScoreManager::ScoreCounterTimeout)
        .field("StartCounterTimeout", &ScoreManager::StartCounterTimeout)
        .field("isDrifting", &ScoreManager::isDrifting)
        .field("DriftPenalty", &ScoreManager::DriftPenalty)
        .field("coinsmultiplier", &ScoreManager::coinsmultiplier)
        .field("levelcomplete", &ScoreManager::levelcomplete)
        .field("coinscollected", &ScoreManager::coinscollected)
        .field("total_score", &ScoreManager::total_score)
        .field("Coins_Reward", &ScoreManager::Coins_Reward)
        .field("total_score1", &ScoreManager::total_score1)
        .field("Coins_Reward1", &ScoreManager::Coins_Reward1)
        .field("letsgo", &ScoreManager::letsgo)
        .op("complete", &ScoreManager::complete)
        .op("fail", &ScoreManager::fail)
        .op("wastescore", &ScoreManager::wastescore)
        .op("EndCounting", &ScoreManager::EndCounting)
        .op("IncreaseMultiplier", &ScoreManager::IncreaseMultiplier)
        .op("DropScore", &ScoreManager::DropScore)
        .op("colorchange", &ScoreManager::colorchange)
        .op("ReturnDriftPenalty", &ScoreManager::ReturnDriftPenalty);
}

void ScoreManager::awake() {
    // Without a live Custom the car reference keeps the value it already had.
    if (Custom* game = Custom::instance.get()) PlayerCar = game->My_corolla_car;
    letsgo = true;
    for (const auto* label : {&ScoreText, &TotalScoreText, &ScoreMultiplierText})
        if (sd::Text* t = label->get()) t->gameObject().setActive(true);
    if (ScoreManager* live = instance.get(); live && live != this) {
        engine().destroy(gameObject());
        return;
    }
    instance = sd::Ref<ScoreManager>(this);
    DriftScore::instance = this;
}

std::optional<ScoreManager::Reading> ScoreManager::measure() const {
    sd::GameObject* car = PlayerCar.get();
    if (!car) return std::nullopt;
    const sd::Rigidbody* body = car->getComponent<sd::Rigidbody>();
    const sd::CarController* controller = car->getComponent<sd::CarController>();
    // The angle needs the body's velocity and the speed comes from the controller, so with either
    // missing update() skips the frame and the banking timer stands still too.
    if (!body || !controller) return std::nullopt;
    return Reading{planarAngleDeg(car->transform().forward(), body->velocity()),
                   controller->speedKmh()};
}

void ScoreManager::update() {
    if (!letsgo) return;
    if (auto reading = measure()) count(*reading, engine().time().deltaTime);
}

void ScoreManager::count(const Reading& r, float deltaTime) {
    // Frames under a drop penalty count as not drifting, so the banking timer keeps running
    // through them.
    const bool drifting =
        r.angleDeg > DriftAngleOffset && r.speedKmh >= DriftSpeed && !DriftPenalty;
    if (drifting) {
        StartCounterTimeout = false;
        isDrifting = true;
        ScoreCounterTimeout = 0;
        // At 85 km/h a frame adds 8.5: a chain of 4998 becomes 5006.5 and is stored as 5006, the
        // fraction being lost.
        ScoreCounter = addPoints(ScoreCounter, r.speedKmh / 10.0f);
        // That 5006 reaches 5000 x 1, so the multiplier becomes 2 and the next step waits for
        // 10000. The last step, from 9 to 10, comes at 45000.
        if (ScoreMultiplier >= 1 && ScoreMultiplier < kMultiplierCeiling &&
            ScoreCounter >= kPointsPerMultiplierStep * ScoreMultiplier)
            IncreaseMultiplier();
        tk::setLabel(ScoreText, std::to_string(ScoreCounter));
        tk::setLabel(ScoreMultiplierText,
                     ScoreMultiplier >= 2 ? sd::cat("X", ScoreMultiplier) : std::string());
        return;
    }
    StartCounterTimeout = true;
    isDrifting = false;
    // Once the timer reaches the threshold this test stays false until a drifting frame resets it
    // to 0, so a pause banks once. With a threshold of 3, a timer at 2.99 and a frame of 0.02 give
    // 3.01 and bank; the next frame does nothing.
    if (ScoreCounterTimeout < TimeoutThreshold) {
        ScoreCounterTimeout += deltaTime;
        if (ScoreCounterTimeout >= TimeoutThreshold) {
            bank();
            tk::setLabel(ScoreMultiplierText, "");
        }
    }
}

// The multiplier applies to the whole chain, not just to the points added since it rose: 12000
// points at X3 bank 36000.
void ScoreManager::bank() {
    const int chain = tk::multiplyAmounts(ScoreCounter, ScoreMultiplier, "drift chain");
    TotalScoreCounter = tk::addAmounts(TotalScoreCounter, chain, "drift total");
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    tk::setLabel(TotalScoreText, std::to_string(TotalScoreCounter));
    tk::setLabel(ScoreText, "");
}

void ScoreManager::IncreaseMultiplier() { ++ScoreMultiplier; }

void ScoreManager::EndCounting() {
    ScoreCounterTimeout = TimeoutThreshold + 1;  // no timed banking follows
    bank();
}

int ScoreManager::reward() const {
    // A zero rate, the field's default, pays nothing instead of dividing by zero. Otherwise part
    // coins are dropped: 1250 points at 100 per coin pay 12.
    return coinsmultiplier == 0 ? 0 : TotalScoreCounter / coinsmultiplier;
}

void ScoreManager::complete() {
    // A run ends and pays once: crossing the finish line again (a second lap) pays nothing.
    if (!endRun("complete")) return;
    // Has to come before the lines below: it adds the open chain to the total and writes the total
    // label whose text is then copied to the panel.
    EndCounting();
    tk::setActive(levelcomplete, true);
    tk::setLabel(total_score, TotalScoreText ? TotalScoreText->text : std::string());
    // Holds the score for the best-score comparison only; it is overwritten with the coin reward
    // further down.
    coinscollected = TotalScoreCounter;

    const char* bestKey = nullptr;
    switch (engine().prefs().getInt("modes")) {
        case 5: bestKey = "TrackABest"; break;
        case 6: bestKey = "TrackBBest"; break;
        case 7: bestKey = "TrackCBest"; break;
        default: break;
    }
    // An equal score leaves the stored best alone, and modes without a key skip this.
    if (bestKey && engine().prefs().getInt(bestKey) < coinscollected)
        engine().prefs().setInt(bestKey, coinscollected);

    coinscollected = reward();
    tk::setLabel(Coins_Reward, std::to_string(coinscollected));
    TK_SaveData& save = TK_SaveData::Instance();
    save.Coins(tk::addAmounts(save.Coins(), coinscollected, "coins"));
    offerDoubling(coinscollected > 0);
}

// Both endings share one flag, which this class does not clear, so a finish after a fail pays
// nothing either.
bool ScoreManager::endRun(std::string_view how) {
    if (!ended) {
        ended = true;
        return true;
    }
    sd::logInfo(
        sd::cat("ScoreManager: the run has ended and paid already; ", how, " pays nothing more"));
    return false;
}

void ScoreManager::offerDoubling(bool offer) {
    // The panel's double button doubles the completed run's coins; a failed run or a run
    // that paid nothing has nothing to double, so the button is not offered.
    if (sd::GameObject* panel = levelcomplete.get())
        if (double_coins* doubler = panel->getComponentInChildren<double_coins>(true))
            doubler->gameObject().setActive(offer);
}

// Shows the same panel as complete() but fills the second pair of labels, and leaves the best
// scores alone. Chains banked earlier in the run are still paid.
void ScoreManager::fail() {
    if (!endRun("fail")) return;
    tk::setActive(levelcomplete, true);
    tk::setLabel(total_score1, TotalScoreText ? TotalScoreText->text : std::string());
    // The running chain is not banked: a run that ends in the water loses it.
    coinscollected = reward();
    tk::setLabel(Coins_Reward1, std::to_string(coinscollected));
    TK_SaveData& save = TK_SaveData::Instance();
    save.Coins(tk::addAmounts(save.Coins(), coinscollected, "coins"));
    offerDoubling(false);
}

// Clears the numbers but not the label texts, so the lost chain stays readable in red during the
// pause. The banked total is untouched.
void ScoreManager::wastescore() {
    letsgo = false;
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    paint(ScoreText, kCrashColor);
    paint(ScoreMultiplierText, kCrashColor);
    invoke("colorchange", kCrashPause);
}

void ScoreManager::colorchange() {
    tk::setLabel(ScoreText, "");
    tk::setLabel(ScoreMultiplierText, "");
    paint(ScoreText, kLabelColor);
    paint(ScoreMultiplierText, kLabelColor);
    // Counting resumes here, after the old texts are gone and the normal colour is back.
    letsgo = true;
}

// Unlike wastescore(), this leaves letsgo alone: update() keeps running and only drift detection
// is held off.
void ScoreManager::DropScore() {
    DriftPenalty = true;
    ScoreCounter = 0;
    ScoreMultiplier = 1;
    invoke("ReturnDriftPenalty", kPenaltyPause);
}

void ScoreManager::ReturnDriftPenalty() {
    tk::setLabel(ScoreText, "");
    DriftPenalty = false;
    ScoreCounter = 0;
    ScoreMultiplier = 1;
}

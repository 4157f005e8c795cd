/*
 * Keeps a sliding window of road pieces around the car. Start lays the first stretch and creates
 * the car on it; after that each update measures the distance driven, lays pieces at the front,
 * drops them from the back and moves the failure volume. The pieces sit in live_ in driving order,
 * so an index there tells how much road lies behind and ahead of the car. Without a road or a car,
 * update returns at once.
 */
#include "track/EndlessRoad.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/ToInt.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/GameManager.h"
#include "track/FailVolume.h"
#include "track/PieceChain.h"

SD_REGISTER(EndlessRoad)

namespace {
constexpr float kFailDepth = 14.0f;  // the failure volume's top this far under the lowest road
}  // namespace

void EndlessRoad::start() {
    int best = engine().prefs().getInt("EndlessBest");
    if (best < 0) {
        sd::logWarning(
            sd::cat("EndlessRoad: the stored best distance is negative (", best, "); read as 0"));
        best = 0;
    }
    showBest(best);
    sd::GameObject* first = startPiece.get();
    if (!first || pieces.empty()) {
        sd::logError("EndlessRoad: no start piece or no road pieces; there is no road");
        return;
    }
    // Laid first and with no turn, so the heading starts at 0; it also counts as one of the calm
    // pieces.
    lay(*first, 0);
    for (int i = 0; i < piecesAhead; ++i) {
        layPiece(pick());
    }

    GameManager* gm = manager.get();
    const CarStats* stats = gm ? gm->selectedCar() : nullptr;
    sd::GameObject* model = stats ? stats->CarModel.get() : nullptr;
    sd::GameObject* spawn = live_.front()->findChild("StartPoint");
    if (!model || !spawn) {
        sd::logError("EndlessRoad: no car template or no start point; no car is created");
        return;
    }
    sd::GameObject& car =
        engine().instantiate(*model, spawn->transform().position(), spawn->transform().rotation());
    car_ = sd::Ref<sd::GameObject>(&car);
    lastCarPos_ = car.transform().position();
}

int EndlessRoad::pick() {
    // The start piece already makes laid 1, so calmPieces = 4 gives three calm draws after it. The
    // minimum keeps the index valid when there are fewer templates than easyPieces.
    const int pool = laid < calmPieces ? std::min(easyPieces, static_cast<int>(pieces.size()))
                                       : static_cast<int>(pieces.size());
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int p = engine().random().range(0, pool);
        // With a limit of 50 and a heading of 40, a turn of 30 is refused (70) but one of -30 is
        // taken (10).
        if (std::abs(heading_ + turnOf(p)) <= maxHeading) return p;
    }
    return 0;  // the first piece is straight
}

float EndlessRoad::turnOf(int piece) const {
    const auto i = static_cast<size_t>(piece);
    // A piece without an entry in pieceTurns counts as straight.
    return i < pieceTurns.size() ? pieceTurns[i] : 0;
}

void EndlessRoad::layPiece(int piece) {
    // An empty template slot lays nothing and leaves laid and the heading as they were.
    if (sd::GameObject* tmpl = pieces[static_cast<size_t>(piece)].get()) lay(*tmpl, turnOf(piece));
}

void EndlessRoad::lay(sd::GameObject& tmpl, float turn) {
    live_.emplace_back(
        &track::layPiece(engine(), tmpl, gameObject(), nextPos_, nextRot_, ++laid, "EndlessRoad"));
    heading_ += turn;
    // A running minimum that starts at 0 and never rises; update uses it to tell driving from
    // falling.
    lowest_ = std::min(lowest_, nextPos_.y);
}

size_t EndlessRoad::pieceUnderCar(sd::Vec3 car) const { return track::pieceUnder(live_, car); }

void EndlessRoad::update() {
    sd::GameObject* car = car_.get();
    if (!car || live_.empty()) return;
    const sd::Vec3 pos = car->transform().position();
    // Height is left out of the length below, so only travel across the ground counts.
    const sd::Vec3 step = pos - lastCarPos_;
    // Only driving counts: a fall adds nothing.
    if (pos.y > lowest_ - 2.0f) distance += std::sqrt(step.x * step.x + step.z * step.z);
    // Moved on even when the step was not counted, so a fall is not added later in one jump.
    lastCarPos_ = pos;
    if (sd::Text* label = distanceLabel.get())
        label->text = std::to_string(sd::toInt(distance)) + " m";
    // Called each frame because the run's end is seen only through the failure volume's flag.
    recordBest();

    size_t current = pieceUnderCar(pos);
    // Bounded, so a scene whose templates went missing cannot hang the frame.
    for (int n = 0;
         live_.size() - 1 - current < static_cast<size_t>(piecesAhead) && n <= piecesAhead; ++n)
        layPiece(pick());
    // With the defaults, a car reaching index 3 of nine pieces has five ahead, so one is laid
    // above; the front piece then goes and the car is at index 2 again.
    while (current > static_cast<size_t>(piecesBehind)) {
        if (sd::GameObject* old = live_.front().get()) engine().destroy(*old);
        live_.pop_front();
        --current;
    }
    if (sd::GameObject* pit = failVolume.get()) {
        // Under the road, not under the car: a falling car falls into it.
        float low = std::numeric_limits<float>::max();
        for (auto& p : live_)
            if (p) low = std::min(low, p->transform().position().y);
        // Follows the car sideways but takes its height from the pieces still live, so it stays
        // below the road as the road climbs or drops.
        pit->transform().setPosition({pos.x, low - kFailDepth, pos.z});
    }
}

std::vector<sd::Vec3> EndlessRoad::routeAhead() const {
    std::vector<sd::Vec3> points;
    const sd::GameObject* car = car_.get();
    if (!car) return points;
    const sd::Vec3 at = car->transform().position();
    // Starting at the car's own piece leaves out the road behind; pieces without a "Route" child
    // add no points.
    for (size_t i = pieceUnderCar(at); i < live_.size(); ++i) {
        const sd::GameObject* route = live_[i] ? live_[i]->findChild("Route") : nullptr;
        if (!route) continue;
        for (size_t k = 0; k < route->childCount(); ++k)
            points.push_back(route->child(k)->transform().position());
    }
    // From the point after the nearest one on: the points the car has passed are dropped.
    size_t nearest = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if ((points[i] - at).length() < (points[nearest] - at).length()) nearest = i;
    // With twelve points and the nearest at index 3, the first four go and eight remain. When the
    // nearest is the last point, the list is kept whole rather than emptied.
    if (nearest + 1 < points.size())
        points.erase(points.begin(), points.begin() + static_cast<long>(nearest) + 1);
    return points;
}

void EndlessRoad::recordBest() {
    const sd::GameObject* pit = failVolume.get();
    const FailVolume* fail = pit ? pit->getComponent<FailVolume>() : nullptr;
    // Waits until the volume has caught the car, so the distance compared is that of a finished
    // run.
    if (recorded_ || !fail || !fail->failed) return;
    recorded_ = true;  // once per run
    const int run = sd::toInt(distance);
    // Equalling the best changes nothing; only a longer run is stored and shown.
    if (run <= engine().prefs().getInt("EndlessBest")) return;
    engine().prefs().setInt("EndlessBest", run);
    showBest(run);
}

void EndlessRoad::showBest(int best) {
    if (sd::Text* label = bestLabel.get()) label->text = "Best " + std::to_string(best) + " m";
}

#include "content/tk/EndlessTrack.h"

#include <cmath>
#include <string>

#include "content/tk/StuntLevels.h"
#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Custom.h"
#include "state/PrefKeys.h"
#include "track/GameTriggers.h"
#include "track/PieceChain.h"

SD_REGISTER(EndlessTrack)

namespace {
constexpr float kBannerSeconds = 4;  // the unlock banner shows this long, then the run goes on
}  // namespace

void EndlessTrack::describe(sd::Describe<EndlessTrack>& d) {
    d.field("pieces", &EndlessTrack::pieces)
        .field("pieceTiers", &EndlessTrack::pieceTiers)
        .field("pieceTurns", &EndlessTrack::pieceTurns)
        .field("goalPiece", &EndlessTrack::goalPiece)
        .field("goalAfter", &EndlessTrack::goalAfter)
        .field("piecesPerTier", &EndlessTrack::piecesPerTier)
        .field("piecesAhead", &EndlessTrack::piecesAhead)
        .field("piecesBehind", &EndlessTrack::piecesBehind)
        .field("maxHeading", &EndlessTrack::maxHeading)
        .field("laid", &EndlessTrack::laid)
        .field("distance", &EndlessTrack::distance);
}

void EndlessTrack::start() {
    sd::GameObject* end = gameObject().findChild("End");
    if (!end || pieces.empty()) {
        sd::logError(
            "EndlessTrack: no \"End\" on the level or no track pieces; the track stops at its "
            "start");
        return;
    }
    // The unlock goal is for a player who does not own the endless car yet.
    goalLaid_ = isPurchased(engine().prefs().getString(prefKey("UnlockedPlayer", 10)));
    nextPos_ = end->transform().position();
    nextRot_ = end->transform().rotation();
    for (int i = 0; i < piecesAhead; ++i) {
        const int p = pick();
        lay(*pieces[static_cast<size_t>(p)], pieceTurns[static_cast<size_t>(p)]);
    }
    if (sd::GameObject* c = car()) lastCarPos_ = c->transform().position();
}

sd::GameObject* EndlessTrack::car() const {
    GameTriggers* t = GameTriggers::instance.get();
    return t ? &t->gameObject() : nullptr;
}

int EndlessTrack::tier() const { return piecesPerTier > 0 ? laid / piecesPerTier : 0; }

int EndlessTrack::pick() {
    // Pieces of the current tier (or the hardest there is below it) and the one before, so
    // the track mixes a little; among them one whose turn keeps the heading in range.
    int top = 0;
    for (int t : pieceTiers) top = std::max(top, t);
    const int want = std::min(tier(), top);
    std::vector<int> pool;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int t = i < pieceTiers.size() ? pieceTiers[i] : 0;
        const float turn = i < pieceTurns.size() ? pieceTurns[i] : 0;
        if ((t == want || t == want - 1) && std::abs(heading_ + turn) <= maxHeading && pieces[i])
            pool.push_back(static_cast<int>(i));
    }
    if (pool.empty()) return 0;
    return pool[static_cast<size_t>(engine().random().range(0, static_cast<int>(pool.size())))];
}

void EndlessTrack::lay(const sd::GameObject& tmpl, float turn) {
    live_.emplace_back(
        &track::layPiece(engine(), tmpl, gameObject(), nextPos_, nextRot_, ++laid, "EndlessTrack"));
    heading_ += turn;
}

size_t EndlessTrack::pieceUnderCar(sd::Vec3 car) const { return track::pieceUnder(live_, car); }

void EndlessTrack::followUnder(sd::Vec3 pos) {
    float low = gameObject().transform().position().y + content::kSkyHeight;
    for (auto& p : live_)
        if (p) low = std::min(low, p->transform().position().y);
    if (sd::GameObject* pit = gameObject().findChild("GameOver"))
        pit->transform().setPosition({pos.x, low - content::kPitDepth, pos.z});
    if (sd::GameObject* floor = gameObject().findChild("KillPlane"))
        floor->transform().setPosition({pos.x, low - content::kKillPlaneDepth, pos.z});
}

void EndlessTrack::update() {
    sd::GameObject* c = car();
    if (!c || live_.empty()) return;
    const sd::Vec3 pos = c->transform().position();
    const sd::Vec3 step = pos - lastCarPos_;
    lastCarPos_ = pos;
    // Only driving counts: a fall or a respawn adds nothing.
    const float flat = std::sqrt(step.x * step.x + step.z * step.z);
    if (flat < 10) distance += flat;

    followUnder(pos);
    hideBannerInTime();
    // Pieces are laid and removed only while the car drives on the road, not while it falls
    // or waits to be put back.
    GameTriggers* handler = GameTriggers::instance.get();
    if (handler && !handler->onetimee) return;
    size_t current = pieceUnderCar(pos);
    for (int n = 0;
         live_.size() - 1 - current < static_cast<size_t>(piecesAhead) && n <= piecesAhead; ++n) {
        if (!goalLaid_ && laid >= goalAfter && goalPiece) {
            lay(*goalPiece, 0);
            goalLaid_ = true;
            continue;
        }
        const int p = pick();
        lay(*pieces[static_cast<size_t>(p)], pieceTurns[static_cast<size_t>(p)]);
    }
    // The piece with the last save point stays too: a respawn puts the car back there.
    if (GameTriggers* t = GameTriggers::instance.get(); t && t->reachedSavePoint())
        current = std::min(current, pieceUnderCar(t->respawnPosition()));
    while (current > static_cast<size_t>(piecesBehind)) {
        if (sd::GameObject* old = live_.front().get()) engine().destroy(*old);
        live_.pop_front();
        --current;
    }
}

void EndlessTrack::hideBannerInTime() {
    // The unlock banner: a few seconds, then out of the way.
    Custom* game = Custom::instance.get();
    sd::GameObject* banner = game ? game->infinite_screen.get() : nullptr;
    if (!banner || !banner->activeSelf()) return;
    if (bannerSince_ < 0) bannerSince_ = engine().time().time;
    if (engine().time().time - bannerSince_ >= kBannerSeconds) banner->setActive(false);
}

std::vector<sd::GameObject*> EndlessTrack::routeAhead() const {
    std::vector<sd::GameObject*> points;
    auto add = [&](const sd::GameObject* route) {
        if (!route) return;
        for (size_t k = 0; k < route->childCount(); ++k) points.push_back(route->child(k));
    };
    add(gameObject().findChild("Route"));
    for (const auto& p : live_)
        if (p) add(p->findChild("Route"));
    return points;
}

/*
 * Places road pieces through a running position and rotation that the caller keeps between calls,
 * and searches the laid pieces for the one a point is on.
 */
#include "track/PieceChain.h"

#include <limits>
#include <string>

#include "platform/base/Log.h"

namespace track {

sd::GameObject& layPiece(sd::Engine& engine, const sd::GameObject& tmpl, sd::GameObject& parent,
                         sd::Vec3& pos, sd::Quat& rot, int number, std::string_view owner) {
    sd::GameObject& piece = engine.instantiate(tmpl, pos, rot, &parent);
    piece.name = "Piece " + std::to_string(number);
    // Without an "End" child, pos and rot keep their values, so the next piece lands on top of
    // this one.
    if (sd::GameObject* end = piece.findChild("End")) {
        pos = end->transform().position();
        rot = end->transform().rotation();
    } else {
        sd::logWarning(sd::cat(owner, ": piece ", tmpl.name,
                               " has no End; the next one starts at its origin"));
    }
    return piece;
}

std::size_t pieceUnder(const std::deque<sd::Ref<sd::GameObject>>& pieces, sd::Vec3 car) {
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const sd::GameObject* p = pieces[i].get();
        if (!p) continue;
        const sd::Vec3 d = car - p->transform().position();
        // Skips pieces that start ahead of the car. With starts at z 0, 100 and 200 facing +z and
        // the car at z 150, the third is skipped and the second wins at distance 50 against 150.
        if (sd::dot(d, p->transform().forward()) < 0) continue;
        const float len = d.length();
        if (len < bestDistance) bestDistance = len, best = i;
    }
    return best;
}

}  // namespace track

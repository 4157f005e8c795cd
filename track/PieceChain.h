#pragma once
// What the two endless roads share: laying road pieces end to end (each copy starts where the
// one before ends, at its "End" child) and finding the piece the car is on.
#include <cstddef>
#include <deque>
#include <string_view>

#include "platform/core/Engine.h"

namespace track {

// A copy of TMPL under PARENT at POS/ROT, named "Piece " + NUMBER; POS/ROT move to its "End"
// (a piece without one is logged, naming OWNER, and the next starts at this one's origin).
sd::GameObject& layPiece(sd::Engine& engine, const sd::GameObject& tmpl, sd::GameObject& parent,
                         sd::Vec3& pos, sd::Quat& rot, int number, std::string_view owner);

// The index of the piece whose start lies behind CAR and nearest to it; 0 when there is none.
std::size_t pieceUnder(const std::deque<sd::Ref<sd::GameObject>>& pieces, sd::Vec3 car);

}  // namespace track

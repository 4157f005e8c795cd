// Track files as `--track`, "My tracks" and the editor read them (tracks::parseTrack). A refused
// file always says why; an accepted one stays within the format's limits and the world's
// bounds, writes back to text that reads as the same track and the same bytes again, and gives
// the generator a recipe it reads without a skipped word.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/tracks/TrackFile.h"
#include "content/tracks/TrackGeometry.h"
#include "platform/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (sd::log::setStderrLevel(sd::LogLevel::Off), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tracks::ParseResult r = tracks::parseTrack(text);
    if (!r.track) {
        if (r.error.empty()) __builtin_trap();
        return 0;
    }
    const tracks::Track& t = *r.track;
    if (t.pieces.empty() || t.pieces.size() > tracks::kMaxPieces || t.name.empty() ||
        t.name.size() > tracks::kMaxNameBytes)
        __builtin_trap();
    const tracks::TrackShape shape = tracks::shapeOf(t.pieces);
    if (tracks::firstOutOfBounds(shape) >= 0) __builtin_trap();
    (void)tracks::crossingPieces(shape);
    const std::string written = tracks::writeTrack(t);
    const tracks::ParseResult again = tracks::parseTrack(written);
    if (!again.track || !(*again.track == t) || tracks::writeTrack(*again.track) != written)
        __builtin_trap();
    const content::Recipe recipe = content::parseRecipe(tracks::recipeOf(t));
    if (!recipe.errors.empty() || recipe.segments.size() != t.pieces.size()) __builtin_trap();
    if (tracks::contentKey(t).size() != 16) __builtin_trap();
    return 0;
}

/*
 * Turns tracks into text and back, and moves that text to and from disk. Reading runs from
 * readTrackFile through parseTrack, readPiece and readNumber; the inner two return a reason as
 * text, empty on success, and each caller adds its own context: the word, the line, then the path.
 * Writing runs through writeTrack, pieceWord and number. The same words feed contentKey, so a
 * change in how a number is written also changes the keys.
 */
#include "content/tracks/TrackFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "content/tracks/TrackGeometry.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "play/StuntMedals.h"

namespace tracks {

using content::Segment;
using sd::cat;

namespace {

// The range of each piece word's numbers. A word the generator knows that is not listed takes
// kAnyRange.
struct Range {
    // Both ends are allowed: S1 and S500 pass, S501 is refused.
    float lo, hi;
    const char* what;
};
struct WordLimits {
    char kind;
    Range a, b;
    // Applies to the first number only; readPiece passes false for the second.
    bool whole;  // counts: whole numbers only
};
constexpr Range kNone{0, 0, ""};
// U20/3 is tested as 20 within 1 to 200 and 3 within 0 to 50. Narrowing a range makes existing
// files with values outside it unreadable.
constexpr WordLimits kLimits[] = {
    {'S', {1, 500, "length"}, kNone, false},
    {'U', {1, 200, "length"}, {0, 50, "rise"}, false},
    {'D', {1, 200, "length"}, {0, 100, "drop"}, false},
    {'A', {1, 200, "length"}, {0, 100, "rise"}, false},
    {'G', {1, 120, "length"}, {0, 100, "drop"}, false},
    {'T', {1, 120, "length"}, {0, 50, "rise"}, false},
    {'Z', {1, 500, "length"}, kNone, false},
    {'L', {1, 360, "angle"}, {5, 1000, "length"}, false},
    {'R', {1, 360, "angle"}, {5, 1000, "length"}, false},
    {'K', {0, 45, "bank angle"}, kNone, false},
    {'H', {0, 2, "barrier height"}, kNone, false},
    {'J', {0, 2, "barrier height"}, kNone, false},
    {'W', {4, 40, "width"}, kNone, false},
    {'C', {0, 50, "coin count"}, kNone, true},
    {'E', {0, 50, "coin count"}, kNone, true},
    {'B', {0, 50, "bottle count"}, kNone, true},
    {'M', {0, 20, "pusher count"}, kNone, true},
    {'O', {0, 20, "sweeper count"}, kNone, true},
    {'F', {0, 500, "length"}, kNone, false},
    {'V', {10, 300, "speed"}, kNone, false},
};
constexpr Range kAnyRange{0, 1000, "number"};

// Null for a kind with no row; readPiece then uses kAnyRange and accepts fractions.
const WordLimits* limitsOf(char kind) {
    for (const WordLimits& l : kLimits)
        if (l.kind == kind) return &l;
    return nullptr;
}

// to_chars without a format gives the shortest digits that identify the float, whatever the
// locale, so 0.1f is written as 0.1. Files and content keys both depend on this form.
std::string number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Makes file text fit for a message: byte 7 comes out as \x07. The limit counts bytes of the
// input, not of the output, so escapes can make the result longer than MOST.
std::string shown(std::string_view s, size_t most = 40) {
    std::string out;
    for (char c : s.substr(0, most)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            out += cat("\\x", "0123456789abcdef"[u >> 4], "0123456789abcdef"[u & 15]);
        else
            out += c;
    }
    if (s.size() > most) out += "...";
    return out;
}

// Reads a number from the front of S and removes it, leaving what follows for the caller to judge:
// "20/3" gives 20 and leaves "/3". OUT is set only when every check passes.
std::string readNumber(std::string_view& s, float& out, const Range& range, bool whole) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // A slash here means the first number was left out, as in "U/3", which deserves a clearer
    // reason than "not a number".
    if (begin == end || *begin == '/') return cat("its ", range.what, " is missing");
    double v = 0;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec == std::errc::result_out_of_range) return cat("its ", range.what, " is out of range");
    if (ec != std::errc() || ptr == begin) return cat("its ", range.what, " is not a number");
    s.remove_prefix(static_cast<size_t>(ptr - begin));
    // from_chars accepts "inf" and "nan". NaN would slip through the range test below, since both
    // of its comparisons are false.
    if (!std::isfinite(v)) return cat("its ", range.what, " is not a finite number");
    if (v < range.lo || v > range.hi)
        return cat("its ", range.what, " ", number(static_cast<float>(v)), " is out of range (",
                   number(range.lo), " to ", number(range.hi), ")");
    if (whole && std::floor(v) != v) return cat("its ", range.what, " must be a whole number");
    out = static_cast<float>(v);
    return {};
}

// Tabs pass, because trim and the name check deal with them later.
bool hasControl(std::string_view s) {
    for (char c : s) {
        // Plain char may be signed; without the cast the bytes of UTF-8 letters would be negative
        // and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) return true;
    }
    return false;
}

// The result points into the caller's text, so it must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Numbers are compared exactly, and the four-iterator std::equal makes chains of different length
// unequal.
bool Track::operator==(const Track& o) const {
    auto same = [](const Segment& x, const Segment& y) {
        return x.kind == y.kind && x.a == y.a && x.b == y.b;
    };
    return name == o.name && published == o.published && authorMs == o.authorMs &&
           std::equal(pieces.begin(), pieces.end(), o.pieces.begin(), o.pieces.end(), same);
}

// For "U20/3" the kind is U, readNumber takes 20, the slash is removed, readNumber takes 3, and
// nothing may be left. OUT is untouched when a reason is returned.
std::string readPiece(std::string_view word, Segment& out) {
    if (word.empty()) return "an empty piece";
    Segment seg;
    seg.kind = word.front();
    const int n = content::segmentArity(seg.kind);
    // A negative arity marks a kind the generator does not know. The letter test keeps to
    // capitals, matching the test by which parseTrack recognises a piece line.
    if (n < 0 || !(seg.kind >= 'A' && seg.kind <= 'Z'))
        return cat("\"", shown(word), "\" is no piece this game knows");
    if (seg.kind == 'Y') return "the endless goal belongs to the endless track";
    const WordLimits* l = limitsOf(seg.kind);
    std::string_view rest = word.substr(1);
    if (n >= 1) {
        if (auto why = readNumber(rest, seg.a, l ? l->a : kAnyRange, l && l->whole); !why.empty())
            return cat("\"", shown(word), "\": ", why);
    }
    if (n == 2) {
        if (rest.empty() || rest.front() != '/')
            return cat("\"", shown(word), "\": its two numbers are written A/B");
        rest.remove_prefix(1);
        if (auto why = readNumber(rest, seg.b, l ? l->b : kAnyRange, false); !why.empty())
            return cat("\"", shown(word), "\": ", why);
    }
    // Catches a tail such as the "x" in "S60x", and a number given to a kind that takes none.
    if (!rest.empty())
        return cat("\"", shown(word), "\": unexpected \"", shown(rest), "\" after the piece");
    out = seg;
    return {};
}

// The inverse of readPiece: the arity decides how many numbers are written, so values left in
// unused fields of a segment do not reach the file or the key.
std::string pieceWord(const Segment& piece) {
    std::string w(1, piece.kind);
    const int n = content::segmentArity(piece.kind);
    if (n >= 1) w += number(piece.a);
    if (n == 2) {
        w += '/';
        w += number(piece.b);
    }
    return w;
}

std::string recipeOf(const Track& track) {
    std::string r;
    // Six bytes a piece is only a guess to save reallocations; longer words still fit.
    r.reserve(track.pieces.size() * 6);
    for (const Segment& s : track.pieces) {
        if (!r.empty()) r += ' ';
        r += pieceWord(s);
    }
    return r;
}

std::string contentKey(const Track& track) {
    // FNV-1a over the recipe line: the same pieces give the same key on every build.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : recipeOf(track)) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char buf[17];
    // Fills from the last digit backwards, lowest four bits first, so the text reads most
    // significant digit first and keeps leading zeros.
    for (int i = 15; i >= 0; --i, h >>= 4) buf[i] = "0123456789abcdef"[h & 15];
    buf[16] = 0;
    return buf;
}

// Drops tabs along with the other control characters, where hasControl lets them through.
std::string cleanName(std::string_view name) {
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;
        out += c;
    }
    std::string_view t = trim(out);
    std::string s(t);
    if (s.size() > kMaxNameBytes) {
        // With the limit of 40, a three-byte character starting at byte 39 makes s[40] a
        // continuation byte; the cut steps back to 39 and the whole character is dropped.
        size_t cut = kMaxNameBytes;
        // Back to the start of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        // Trimmed again because the cut can leave a space at the end.
        s = std::string(trim(std::string_view(s).substr(0, cut)));
    }
    return s.empty() ? "Untitled" : s;
}

// Works line by line: the first line must be the header, then settings and pieces may come in any
// order until "end". Rules that involve several lines wait until after the loop. A gap at the
// start or a crossing is not refused here, so a draft with either can still be loaded; checkTrack
// reports those.
ParseResult parseTrack(std::string_view text) {
    ParseResult r;
    auto fail = [&r](int line, std::string why) {
        r.line = line;
        r.error = line > 0 ? cat("line ", line, ": ", why) : why;
        r.track.reset();
        return r;
    };
    if (text.size() > kMaxFileBytes)
        return fail(0, cat("the file is larger than a track can be (", text.size(),
                           " bytes, at most ", kMaxFileBytes, ")"));
    // Some text editors put a UTF-8 byte order mark first; left in place, it would stop the header
    // from matching.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Track t;
    bool haveName = false, haveState = false, haveTime = false, ended = false;
    int line = 0;
    size_t at = 0;
    while (at < text.size()) {
        ++line;
        size_t eol = text.find('\n', at);
        std::string_view raw =
            text.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at);
        // A last line without a newline ends at the text's end, which also ends the loop.
        at = eol == std::string_view::npos ? text.size() : eol + 1;
        // Accepts Windows line endings; hasControl would refuse the carriage return otherwise.
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        if (raw.size() > kMaxLineBytes)
            return fail(line, cat("the line is longer than ", kMaxLineBytes, " bytes"));
        if (hasControl(raw)) return fail(line, "the line holds a control character");
        std::string_view s = trim(raw);
        if (line == 1) {
            const std::string_view magic = kMagic;
            // The name must be followed by a space or the line's end, so a longer word that merely
            // begins with it is refused.
            if (!s.starts_with(magic) || (s.size() > magic.size() && s[magic.size()] != ' '))
                return fail(1, cat("not a stuntdrive track (the first line must be \"", kMagic, " ",
                                   kFormatVersion, "\")"));
            std::string_view v = trim(s.substr(magic.size()));
            int version = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), version);
            if (ec != std::errc() || p != v.data() + v.size() || version < 1)
                return fail(1, cat("the format version \"", shown(v), "\" is not a number"));
            if (version > kFormatVersion)
                return fail(1, cat("track format version ", version,
                                   " is newer than this game reads (", kFormatVersion, ")"));
            continue;
        }
        // Comes before the check on ENDED, so blank lines and comments may still follow "end".
        if (s.empty() || s.front() == '#') continue;
        if (ended) return fail(line, "there is more after the \"end\" line");
        if (s == "end") {
            ended = true;
            continue;
        }
        const size_t space = s.find(' ');
        // With no space, substr up to npos gives the whole line as the key and the value stays
        // empty.
        const std::string_view key = s.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view{} : trim(s.substr(space + 1));
        if (key == "name") {
            if (haveName) return fail(line, "the name is given twice");
            if (value.empty()) return fail(line, "the name is empty");
            if (value.size() > kMaxNameBytes)
                return fail(line, cat("the name is longer than ", kMaxNameBytes, " bytes"));
            // The value is already trimmed, not empty, within the length limit and free of other
            // control characters, so only a tab inside it can make cleanName change it.
            if (cleanName(value) != value) return fail(line, "the name holds a tab");
            t.name = std::string(value);
            haveName = true;
        } else if (key == "state") {
            if (haveState) return fail(line, "the state is given twice");
            if (value != "draft" && value != "published")
                return fail(line,
                            cat("the state \"", shown(value), "\" is neither draft nor published"));
            t.published = value == "published";
            haveState = true;
        } else if (key == "author-time") {
            if (haveTime) return fail(line, "the author time is given twice");
            int ms = -1;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
            // The pointer must reach the value's end, or "1200ms" would pass as 1200.
            if (ec != std::errc() || p != value.data() + value.size() || ms <= 0 ||
                ms > tk::kMaxStuntTimeMs)
                return fail(
                    line, cat("the author time \"", shown(value),
                              "\" is not a time in milliseconds (1 to ", tk::kMaxStuntTimeMs, ")"));
            t.authorMs = ms;
            haveTime = true;
        } else if (space == std::string_view::npos && !s.empty() && s.front() >= 'A' &&
                   s.front() <= 'Z') {
            // Tested before adding, so piece number kMaxPieces is the last one accepted.
            if (t.pieces.size() >= kMaxPieces)
                return fail(line, cat("more than ", kMaxPieces, " pieces"));
            Segment seg;
            if (auto why = readPiece(s, seg); !why.empty()) return fail(line, why);
            t.pieces.push_back(seg);
        } else {
            return fail(line, cat("\"", shown(s), "\" is neither a setting nor a piece"));
        }
    }
    if (line == 0) return fail(0, "the file is empty");
    // A file cut off between two lines would otherwise read as a shorter but valid track.
    if (!ended) return fail(0, "the file ends before its \"end\" line (it was cut short)");
    if (!haveName) return fail(0, "the track has no name line");
    // Checked here because the state and the time may come in either order. A file with no state
    // line counts as a draft.
    if (t.published && t.authorMs == 0) return fail(0, "a published track needs its author time");
    if (!t.published && t.authorMs != 0) return fail(0, "a draft has no author time");
    // The layout is worked out last, when each piece's numbers have passed their ranges.
    const TrackShape shape = shapeOf(t.pieces);
    if (std::none_of(shape.pieces.begin(), shape.pieces.end(),
                     [](const PieceShape& p) { return p.road; }))
        return fail(0, "the track has no road");
    // The index is 0-based, with a negative value for none; the message counts from 1.
    if (const int out = firstOutOfBounds(shape); out >= 0)
        return fail(0, cat("piece ", out + 1, " (", pieceWord(t.pieces[static_cast<size_t>(out)]),
                           ") takes the road out of the world's bounds"));
    r.track = std::move(t);
    return r;
}

std::string writeTrack(const Track& track) {
    std::string s = cat(kMagic, " ", kFormatVersion, "\n");
    s += "name " + cleanName(track.name) + "\n";
    s += track.published ? "state published\n" : "state draft\n";
    // A draft's time is left out, since parseTrack refuses a draft that has one.
    if (track.published && track.authorMs > 0) s += cat("author-time ", track.authorMs, "\n");
    for (const Segment& p : track.pieces) s += pieceWord(p) + "\n";
    s += "end\n";
    return s;
}

// Tests run from cheap to costly: kind of file, size, contents, then parsing. On a parse failure
// the result keeps its line number and only the error text gains the path.
ParseResult readTrackFile(const std::filesystem::path& path) {
    ParseResult r;
    std::error_code ec;
    // The path as given, control characters written out; a very long one keeps its end, where
    // the file's name is.
    std::string whole = path.string();
    if (whole.size() > 160) whole = "..." + whole.substr(whole.size() - 157);
    const std::string shownPath = shown(whole, whole.size());
    if (!std::filesystem::is_regular_file(path, ec)) {
        r.error = cat("track \"", shownPath, "\" refused: not a readable file");
        return r;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // Refused before the buffer is allocated, so a huge file costs no memory.
    if (ec || size > kMaxFileBytes) {
        r.error = cat("track \"", shownPath,
                      "\" refused: the file is larger than a track can be (at most ", kMaxFileBytes,
                      " bytes)");
        return r;
    }
    // Binary mode keeps line endings as they are, so the byte count matches the size asked for.
    std::ifstream f(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // A read that falls short of SIZE fails, for instance when the file shrank after it was
    // measured. An empty file passes and is refused by parseTrack.
    if (!f.read(text.data(), static_cast<std::streamsize>(size))) {
        r.error = cat("track \"", shownPath, "\" refused: it cannot be read");
        return r;
    }
    r = parseTrack(text);
    if (!r.track) r.error = cat("track \"", shownPath, "\" refused: ", r.error);
    return r;
}

// The track is not checked here: it needs road, and must stay within bounds, for readTrackFile to
// accept the file.
bool writeTrackFile(const std::filesystem::path& path, const Track& track, std::string& error) {
    return sd::writeFileAtomically(path.string(), writeTrack(track), error);
}

}  // namespace tracks

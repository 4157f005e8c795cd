/*
 * Turns a Replay into the bytes of a replay file and back. encode appends the fields through
 * Writer, then fills in the total size and adds a CRC-32. decode checks magic, version, size and
 * checksum in that order, then reads the fields through Reader in the sequence encode wrote them,
 * refusing values outside the format's limits. readFile and writeFile add the disk access, and
 * writeFile decodes its own output before it saves anything. Fields are found by position alone,
 * so a change to the writes in encode needs the matching change in decode, and a version check
 * there if older files are still to be read.
 */
#include "platform/replay/ReplayFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"

namespace sd::replay {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'S', 'D', 'R', 'P'};
constexpr std::size_t kMaxFileBytes = 16u << 20;
// 10 bytes. The size field sits at offset 6, where encode patches it, and the body that decode
// reads starts right after it.
constexpr std::size_t kFixedHead = 4 + 2 + 4;  // magic, version, size

class Writer {
  public:
    void u8(std::uint8_t v) { out.push_back(v); }
    void u16(std::uint16_t v) { le(v, 2); }
    void u32(std::uint32_t v) { le(v, 4); }
    void u64(std::uint64_t v) { le(v, 8); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    // The length prefix and the copied bytes are cut at the same 65,535, so an overlong string
    // loses its tail but the fields after it stay aligned.
    void str(std::string_view s) {
        u16(static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 0xFFFF)));
        out.insert(out.end(), s.begin(), s.begin() + std::min<std::size_t>(s.size(), 0xFFFF));
    }
    std::vector<std::uint8_t> out;

  private:
    // Low byte first, whatever the machine's own byte order: 0x0102 with n = 2 appends 02, then
    // 01.
    void le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Reads fields in order; once it runs past the end every later read fails too.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == b_.size(); }
    std::uint8_t u8() { return static_cast<std::uint8_t>(le(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(le(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(le(4)); }
    std::uint64_t u64() { return le(8); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    // take has already moved pos_ past the text, so the text starts at pos_ - n. A length that
    // runs past the end gives an empty string and marks the reader failed.
    std::string str() {
        std::size_t n = u16();
        if (!take(n)) return {};
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_ - n), n);
        return s;
    }
    // Whether COUNT records of at least SIZE bytes can still follow (guards huge counts).
    bool room(std::uint64_t count, std::size_t size) {
        // Counts come from 32-bit fields and sizes are at most 20, so the product cannot overflow
        // 64 bits. pos_ never passes the end, so the subtraction cannot wrap either.
        if (count * size > b_.size() - pos_) ok_ = false;
        return ok_;
    }

  private:
    bool take(std::size_t n) {
        // Compares n with what is left instead of computing pos_ + n, which could overflow. A
        // failure leaves pos_ where it was and is remembered in ok_.
        if (!ok_ || b_.size() - pos_ < n) return ok_ = false;
        pos_ += n;
        return true;
    }
    // Returns 0 once the reader has failed. A zero may therefore be a real value or a missing one,
    // and only ok() tells them apart.
    std::uint64_t le(int n) {
        if (!take(static_cast<std::size_t>(n))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t{b_[pos_ - n + i]} << (8 * i);
        return v;
    }
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Runs of equal values (at most 65,535 long), as the file keeps held controls and even frames.
template <class T, class Same>
std::vector<std::pair<std::uint16_t, T>> runLengths(const std::vector<T>& values, Same same) {
    std::vector<std::pair<std::uint16_t, T>> runs;
    for (const T& v : values) {
        // A full run is closed and the same value starts another, because the count is stored in
        // 16 bits: 70,000 equal values become runs of 65,535 and 4,465.
        if (!runs.empty() && same(runs.back().second, v) && runs.back().first < 0xFFFF)
            ++runs.back().first;
        else
            runs.push_back({1, v});
    }
    return runs;
}

ReadResult refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// A car control: a pedal from 0 to 1 or the steering from -1 to 1.
bool pedal(float v) { return v >= -1.0f && v <= 1.0f; }

// A position a car can have: finite and within a few hundred kilometres of the origin.
bool inWorld(const std::array<float, 3>& p) {
    // The comparison is false for NaN and for infinities, so this one test covers them as well as
    // distance.
    return std::all_of(p.begin(), p.end(), [](float v) { return std::abs(v) <= 1e6f; });
}

void writePrefs(Writer& w, const std::vector<PrefValue>& prefs) {
    // The stored count and the loop below stop at the same limit, so the count matches the records
    // that follow even when the list is longer.
    w.u16(static_cast<std::uint16_t>(std::min<std::size_t>(prefs.size(), 0xFFFF)));
    for (std::size_t i = 0; i < prefs.size() && i < 0xFFFF; ++i) {
        const PrefValue& p = prefs[i];
        w.str(p.key);
        // The type bytes 1, 2 and 3 are what readPrefs switches on; the two functions have to
        // agree on them.
        if (auto* v = std::get_if<int>(&p.value)) {
            w.u8(1);
            w.u32(static_cast<std::uint32_t>(*v));
        } else if (auto* f = std::get_if<float>(&p.value)) {
            w.u8(2);
            w.f32(*f);
        } else {
            w.u8(3);
            w.str(std::get<std::string>(p.value));
        }
    }
}

// False on a preference of unknown type.
bool readPrefs(Reader& in, std::vector<PrefValue>& out) {
    // Running out of data can end in two ways. If the type byte is missing, u8 gives 0 and the
    // result is false. If a value or the count is cut off, the result is true and the failure
    // stays in the reader, so the caller must still check ok().
    std::uint16_t count = in.u16();
    for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
        PrefValue p;
        p.key = in.str();
        switch (in.u8()) {
            case 1:
                p.value = static_cast<int>(in.u32());
                break;
            case 2:
                p.value = in.f32();
                break;
            case 3:
                p.value = in.str();
                break;
            default:
                return false;
        }
        out.push_back(std::move(p));
    }
    return true;
}

}  // namespace

// The table is built on the first call and kept. Starting from all ones and inverting at the end
// is part of the standard CRC-32: the text "123456789" gives 0xCBF43926, and no bytes give 0.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Works out the effect of one byte value by shifting its eight bits out, lowest first,
            // so the loop over the data needs one lookup per byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes the newest format whatever version the replay was read from. The result has its size and
// checksum filled in and is ready to be stored.
std::vector<std::uint8_t> encode(const Replay& r) {
    Writer w;
    w.out.insert(w.out.end(), kMagic.begin(), kMagic.end());
    w.u16(kFormatVersion);
    w.u32(0);  // total size, patched below
    w.str(r.build);
    w.u64(r.seed);
    w.u16(static_cast<std::uint16_t>(r.fps));
    w.str(r.scene);
    writePrefs(w, r.prefs);
    w.u32(r.frames);
    w.u32(static_cast<std::uint32_t>(r.steps.size()));
    w.f64(r.fixedPhase);
    // Compares bits, not values: 0.0 and -0.0 are equal as floats but start separate runs here, so
    // each frame time comes back exactly as it was.
    auto frameRuns = runLengths(r.frameTimes, [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    });
    w.u32(static_cast<std::uint32_t>(frameRuns.size()));
    for (const auto& [n, t] : frameRuns) {
        w.u16(n);
        w.f32(t);
    }
    // A run that was timed and finished is stored as 3, one that was timed but not finished as 1.
    w.u8(static_cast<std::uint8_t>((r.run.timed ? 1 : 0) | (r.run.finished ? 2 : 0)));
    w.u32(r.run.startStep);
    w.u32(r.run.steps);
    w.u16(r.poseEvery);
    w.u32(static_cast<std::uint32_t>(r.poses.size()));
    for (const Pose& p : r.poses) {
        for (float v : p.position) w.f32(v);
        // Going through the unsigned type keeps the bit pattern: -1 is stored as 0xFFFF, and
        // decode casts it back to -1.
        for (std::int16_t v : p.rotation) w.u16(static_cast<std::uint16_t>(v));
    }
    auto runs = runLengths(r.steps, std::equal_to<Controls>{});
    w.u32(static_cast<std::uint32_t>(runs.size()));
    for (const auto& [n, c] : runs) {
        w.u16(n);
        w.u8(static_cast<std::uint8_t>((c.handbrake ? 1 : 0) | (c.digital ? 2 : 0)));
        w.f32(c.throttle);
        w.f32(c.brake);
        w.f32(c.steer);
    }
    w.u32(static_cast<std::uint32_t>(r.events.size()));
    for (const Event& e : r.events) {
        w.u32(e.frame);
        w.u8(static_cast<std::uint8_t>(e.kind));
        w.u8(e.key);
        w.f32(e.x);
        w.f32(e.y);
        // The path is left out entirely for other kinds, not written as an empty string. decode
        // asks hasPath the same question, so changing its answer for a kind changes the file
        // layout.
        if (hasPath(e.kind)) w.str(e.path);
    }
    w.str(r.endScene);
    w.u8(r.endHasCar ? 1 : 0);
    for (float v : r.endPosition) w.f32(v);
    w.u8(r.endPrefs ? 1 : 0);
    if (r.endPrefs) writePrefs(w, *r.endPrefs);
    w.f32(r.screen[0]);
    w.f32(r.screen[1]);
    // Adds the 4 checksum bytes that are not written yet: 100 bytes so far give a stored size of
    // 104. This has to be patched in before the checksum is taken, since the checksum covers the
    // size field too.
    auto size = static_cast<std::uint32_t>(w.out.size() + 4);
    for (int i = 0; i < 4; ++i) w.out[6 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    w.u32(crc32(w.out));
    return w.out;
}

ReadResult decode(std::span<const std::uint8_t> bytes, std::string_view expectedBuild) {
    // The length test comes first, so that comparing the magic and reading the header stay inside
    // the bytes given.
    if (bytes.size() < kFixedHead || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return refuse("not a replay file");
    Reader head(bytes.subspan(4, 6));
    std::uint16_t version = head.u16();
    std::uint32_t size = head.u32();
    // Tested before size and checksum, so a file in another format is reported as that and not as
    // damaged.
    if (version < kOldestFormatVersion || version > kFormatVersion)
        return refuse(cat("written in replay format ", version, ", this build reads formats ",
                          kOldestFormatVersion, " to ", kFormatVersion));
    if (bytes.size() < size)
        return refuse(cat("truncated: ", bytes.size(), " of ", size, " bytes"));
    // Past this test the length equals the header's size and is at least 14, so the subtractions
    // of 4 and kFixedHead below cannot wrap.
    if (bytes.size() > size || size < kFixedHead + 4)
        return refuse(cat("damaged: ", bytes.size(), " bytes where the header says ", size));
    Reader crcField(bytes.subspan(size - 4));
    if (crcField.u32() != crc32(bytes.first(size - 4)))
        return refuse("damaged: the checksum does not match");

    // Every count is checked against the format's limits and the bytes left before anything
    // is allocated for it: a checksum only says the file is as its writer made it, not that
    // the writer was this game.
    Reader in(bytes.subspan(kFixedHead, size - 4 - kFixedHead));
    Replay r;
    r.build = in.str();
    r.seed = in.u64();
    r.fps = in.u16();
    r.scene = in.str();
    if (!readPrefs(in, r.prefs)) return refuse("damaged: a preference of unknown type");
    if (r.fps <= 0 || r.fps > kMaxFps)
        return refuse(cat("damaged: a frame rate of ", r.fps, " (1 to ", kMaxFps, ")"));
    r.frames = in.u32();
    std::uint32_t stepCount = in.u32();
    if (r.frames > kMaxFrames || stepCount > kMaxSteps)
        return refuse(cat("damaged: ", r.frames, " frames and ", stepCount,
                          " steps, more than a replay holds (", kMaxSeconds / 3600, " hours)"));
    // The sum is widened to 64 bits before multiplying. The extra frame lets a recording of 0
    // frames still hold up to kMaxStepsPerFrame steps.
    if (stepCount > (std::uint64_t{r.frames} + 1) * kMaxStepsPerFrame)
        return refuse(cat("damaged: ", stepCount, " steps in ", r.frames, " frames"));
    if (version >= 2) {
        r.fixedPhase = in.f64();
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well. The frame time and screen size tests use the same form.
        if (!(r.fixedPhase >= 0 && r.fixedPhase <= kStepSeconds))
            return refuse(
                cat("damaged: a start phase of ", r.fixedPhase, " s (0 to ", kStepSeconds, ")"));
        std::uint32_t frameRuns = in.u32();
        // 6 bytes a run: a 2-byte count and a 4-byte float.
        if (!in.room(frameRuns, 6)) return refuse("damaged: more frame times than the file holds");
        for (std::uint32_t i = 0; i < frameRuns && in.ok(); ++i) {
            std::uint16_t n = in.u16();
            float t = in.f32();
            // Tested before the insert, so the list never grows past the frame count, which is
            // already limited. A run cut off by the end of the data reads as n = 0 and is refused
            // here too.
            if (n == 0 || r.frameTimes.size() + n > r.frames)
                return refuse("damaged: the frame times do not fit the frames recorded");
            if (!(t >= 0 && t <= kMaxFrameSeconds))
                return refuse(cat("damaged: a frame of ", t, " s"));
            r.frameTimes.insert(r.frameTimes.end(), n, t);
        }
        std::uint8_t flags = in.u8();
        r.run.timed = (flags & 1) != 0;
        r.run.finished = (flags & 2) != 0;
        r.run.startStep = in.u32();
        r.run.steps = in.u32();
        // Added in 64 bits: in 32 bits a start of 4,294,967,295 plus 1 step would wrap to 0 and
        // pass.
        if (std::uint64_t{r.run.startStep} + r.run.steps > stepCount)
            return refuse(cat("damaged: a run to step ",
                              std::uint64_t{r.run.startStep} + r.run.steps, " of ", stepCount,
                              " steps recorded"));
        r.poseEvery = in.u16();
        std::uint32_t poseCount = in.u32();
        // Also keeps the division in the next check from dividing by zero. With 10 steps and poses
        // 4 apart, that check allows 10 / 4 + 1 = 3 poses.
        if (poseCount > 0 && r.poseEvery == 0) return refuse("damaged: poses 0 steps apart");
        // The recorder keeps a pose before every POSEEVERY-th step.
        if (poseCount > 0 && poseCount > stepCount / r.poseEvery + 1)
            return refuse(cat("damaged: ", poseCount, " poses for ", stepCount, " steps"));
        // 20 bytes a pose: three 4-byte floats and four 2-byte integers. This has to come before
        // the resize, which allocates for the whole count at once.
        if (!in.room(poseCount, 20)) return refuse("damaged: more poses than the file holds");
        r.poses.resize(poseCount);
        for (Pose& p : r.poses) {
            for (float& v : p.position) v = in.f32();
            for (std::int16_t& v : p.rotation) v = static_cast<std::int16_t>(in.u16());
            if (!inWorld(p.position)) return refuse("damaged: a pose out of the world");
        }
    } else {
        r.poseEvery = kPoseEvery;
    }
    std::uint32_t runCount = in.u32();
    // 15 bytes a run: a 2-byte count, the flags and three floats.
    if (!in.room(runCount, 15)) return refuse("damaged: more control runs than the file holds");
    for (std::uint32_t i = 0; i < runCount && in.ok(); ++i) {
        std::uint16_t n = in.u16();
        Controls c;
        const std::uint8_t flags = in.u8();
        c.handbrake = (flags & 1) != 0;
        c.digital = (flags & 2) != 0;
        c.throttle = in.f32();
        c.brake = in.f32();
        c.steer = in.f32();
        // room limits the number of runs but not what they expand to, as one 15-byte run can stand
        // for 65,535 steps. This test holds the total to stepCount, which is at most kMaxSteps.
        if (n == 0 || r.steps.size() + n > stepCount)
            return refuse("damaged: the control runs do not add up to the steps recorded");
        if (!pedal(c.throttle) || !pedal(c.brake) || !pedal(c.steer))
            return refuse("damaged: a control out of range");
        r.steps.insert(r.steps.end(), n, c);
    }
    // The loop only refuses too many steps; this catches too few, including when it stopped
    // because the data ran out.
    if (r.steps.size() != stepCount)
        return refuse("damaged: the control runs do not add up to the steps recorded");
    std::uint32_t eventCount = in.u32();
    // 14 bytes is the smallest event: frame, kind, key, x and y. A path comes on top and is
    // checked as it is read.
    if (!in.room(eventCount, 14)) return refuse("damaged: more events than the file holds");
    for (std::uint32_t i = 0; i < eventCount && in.ok(); ++i) {
        Event e;
        e.frame = in.u32();
        std::uint8_t kind = in.u8();
        // Formats 1 and 2 end at PointerUp, so a higher kind in such a file is refused even though
        // the enum has it. The test is made on the raw byte, before the cast.
        const auto newest = version >= 3 ? kLastEventKind : EventKind::PointerUp;
        if (kind > static_cast<std::uint8_t>(newest))
            return refuse("damaged: an event of unknown kind");
        e.kind = static_cast<EventKind>(kind);
        e.key = in.u8();
        e.x = in.f32();
        e.y = in.f32();
        if (hasPath(e.kind)) e.path = in.str();
        // An event may carry the frame count itself, one past the last frame's index, so only
        // larger numbers are refused.
        if (in.ok() && e.frame > r.frames)
            return refuse(cat("damaged: an event in frame ", e.frame, " of ", r.frames));
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return refuse("damaged: an event at no position");
        r.events.push_back(std::move(e));
    }
    r.endScene = in.str();
    r.endHasCar = in.u8() != 0;
    for (float& v : r.endPosition) v = in.f32();
    if (in.ok() && !inWorld(r.endPosition))
        return refuse("damaged: the car ended out of the world");
    // The version is tested first so that the flag byte is read only where the format has one; in
    // an older file the read would run past the end and fail the whole decode.
    if (version >= 3 && in.u8() != 0) {
        r.endPrefs.emplace();
        if (!readPrefs(in, *r.endPrefs)) return refuse("damaged: a preference of unknown type");
    }
    if (version >= 3) {
        // The braces guarantee that the reads run left to right, so width comes before height as
        // encode wrote them.
        r.screen = {in.f32(), in.f32()};
        if (!(r.screen[0] >= 0 && r.screen[1] >= 0 && r.screen[0] < 1e5f && r.screen[1] < 1e5f))
            return refuse("damaged: a screen size out of range");
    }
    // Catches any earlier read that ran past the end and gave zeros without being refused on the
    // spot, and also bytes left over after the last field.
    if (!in.ok() || !in.atEnd()) return refuse("damaged: the records do not fill the file");
    // Compared last, so a damaged file is reported as damaged whichever build it names.
    if (!expectedBuild.empty() && r.build != expectedBuild)
        return refuse(cat("recorded by build ", r.build, ", this is build ", expectedBuild));
    return {std::move(r), {}};
}

ReadResult readFile(const std::string& path, std::string_view expectedBuild) {
    std::error_code ec;
    // The error_code overloads report a missing or unreachable path through their result instead
    // of throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        return refuse(cat("\"", path, "\" is not a readable file"));
    auto size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated, so the size of the file on disk cannot force a huge
    // allocation.
    if (ec || size > kMaxFileBytes)
        return refuse(cat("\"", path, "\" is larger than a replay can be"));
    std::ifstream f(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that ends short, for instance because the file shrank after its size was taken, fails
    // here and is not passed on to decode.
    if (!f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return refuse(cat("\"", path, "\" cannot be read"));
    ReadResult r = decode(bytes, expectedBuild);
    if (!r.replay) r.error = cat("replay \"", path, "\" refused: ", r.error);
    return r;
}

// Encodes, then decodes the result before touching the disk, so a replay that breaks a limit, such
// as a frame rate of 0, is reported now and leaves any file at that path as it was.
bool writeFile(const std::string& path, const Replay& r, std::string& error) {
    std::vector<std::uint8_t> bytes = encode(r);
    if (ReadResult check = decode(bytes, ""); !check.replay) {
        error = cat("cannot write \"", path, "\": the replay would be refused (", check.error, ")");
        return false;
    }
    return writeFileAtomically(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               error);
}

bool isTemporaryName(std::string_view name) {
    // "NAME.sdrp.XXXXXX.tmp", and "NAME.sdrp.tmp" of earlier builds.
    if (!name.ends_with(".tmp")) return false;
    name.remove_suffix(4);
    if (name.ends_with(".sdrp")) return true;
    const auto dot = name.rfind('.');
    // 7 is the last dot plus six characters: "a.sdrp.Ab12Cd.tmp" loses ".tmp", has its last dot at
    // 6 of 13 characters, and what stands before it ends in ".sdrp".
    return dot != std::string_view::npos && name.size() - dot == 7 &&
           name.substr(0, dot).ends_with(".sdrp");
}

}  // namespace sd::replay

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "platform/replay/ReplayFile.h"

namespace sd::replay {
namespace {

Replay sample() {
    Replay r;
    r.build = "1.2.3";
    r.seed = 0x1234567890ULL;
    r.fps = 60;
    r.scene = "GamePlay";
    r.prefs = {{"modes", 1}, {"Volume", 0.75f}, {"PlayerName", std::string("Ann")}};
    // A held throttle, a turn, a handbrake moment, a steering key: runs of different lengths.
    for (int i = 0; i < 300; ++i) r.steps.push_back({1.0f, 0, 0, false});
    for (int i = 0; i < 50; ++i)
        r.steps.push_back({0.5f, 0, -0.3f + 0.01f * static_cast<float>(i), false});
    for (int i = 0; i < 20; ++i) r.steps.push_back({0, 0.25f, 0, true});
    for (int i = 0; i < 10; ++i) r.steps.push_back({1.0f, 0, 1, false, true});  // a key held
    r.events = {{3, EventKind::KeyDown, 7, 0, 0, {}},
                {4, EventKind::KeyUp, 7, 0, 0, {}},
                {90, EventKind::PointerDown, 0, 640.5f, 12, {}},
                {92, EventKind::PointerUp, 0, 640.5f, 12, {}},
                {95, EventKind::Tap, 0, 30, 700, {}},
                {96, EventKind::Press, 0, 0, 0, "Canvas/Pause Menu/Resume"},
                {97, EventKind::Toggle, 0, 1, 0, "Canvas/Settings/Sound"},
                {98, EventKind::Slider, 0, 0.3f, 0, "Canvas/Settings/Volume"},
                {99, EventKind::UiDown, 236, 1200, 90, {}},
                {101, EventKind::UiUp, 236, 1200, 90, {}}};
    r.frames = 400;
    r.fixedPhase = 0.0125;
    // A window's frames: mostly 1/60 s, one long frame.
    r.frameTimes.assign(400, 1.0f / 60);
    r.frameTimes[200] = 0.25f;
    r.run = {true, true, 280, 90};
    for (int i = 0; i < 380 / kPoseEvery; ++i)
        r.poses.push_back({{0.5f * static_cast<float>(i), 2, -1}, {0, 12000, -3, 30000}});
    r.endScene = "GamePlay";
    r.endHasCar = true;
    r.endPosition = {1.5f, -2, 300};
    r.endPrefs = {{"modes", 1}, {"coins", 240}, {"failtime", 21.5f}};
    r.screen = {1280, 720};
    return r;
}

TEST(ReplayFile, RoundTripsBitForBit) {
    Replay r = sample();
    r.steps.push_back({std::nextafter(0.3f, 1.0f), -0.0f, 1e-30f, false});
    auto bytes = encode(r);
    ReadResult back = decode(bytes, "1.2.3");
    ASSERT_TRUE(back.replay) << back.error;
    EXPECT_EQ(*back.replay, r);
    // An empty expected build accepts any build (tools that only list replays).
    EXPECT_TRUE(decode(bytes, "").replay);
}

TEST(ReplayFile, HeldControlsAndEvenFramesCostAFewBytes) {
    Replay r = sample();
    r.poses.clear();
    r.steps.clear();
    r.frameTimes.clear();
    const std::size_t bare = encode(r).size();
    r.steps.assign(60 * 50, Controls{1.0f, 0, 0, false});  // a minute of full throttle
    r.frameTimes.assign(r.frames, 1.0f / 60);            // a headless run's frames
    EXPECT_LT(encode(r).size() - bare, 40u);
}

TEST(ReplayFile, OlderFormatsAreStillRead) {
    // A format 1 file is a format 3 file without the phase, frame times, run and poses, the
    // newer events, and the saved game and screen at the end (9 bytes before the checksum).
    Replay r = sample();
    r.fixedPhase = 0;
    r.frameTimes.clear();
    r.run = {};
    r.poses.clear();
    r.events.resize(4);
    r.endPrefs.reset();
    r.screen = {};
    auto bytes = encode(r);
    bytes.erase(bytes.end() - 13, bytes.end() - 4);
    const std::uint8_t block[27] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, kPoseEvery, 0, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(block), std::end(block));
    ASSERT_NE(at, bytes.end());
    const auto blockAt = at - bytes.begin();
    bytes.erase(at, at + 27);
    bytes[4] = 1;
    auto size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    std::uint32_t crc = crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    ReadResult back = decode(bytes, "1.2.3");
    ASSERT_TRUE(back.replay) << back.error;
    EXPECT_EQ(*back.replay, r);
    // Format 2 is format 1 with the block back in.
    bytes.insert(bytes.begin() + blockAt, std::begin(block), std::end(block));
    bytes[4] = 2;
    size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    crc = crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    back = decode(bytes, "1.2.3");
    ASSERT_TRUE(back.replay) << back.error;
    EXPECT_EQ(*back.replay, r);
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheirReason) {
    const auto good = encode(sample());
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* build;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "1.2.3", "not a replay file"},
        {"another file type", [](auto& b) { b[0] = 'P'; }, "1.2.3", "not a replay file"},
        {"cut short", [](auto& b) { b.resize(b.size() - 9); }, "1.2.3", "truncated"},
        {"only the head", [](auto& b) { b.resize(10); }, "1.2.3", "truncated"},
        {"bytes appended", [](auto& b) { b.push_back(0); }, "1.2.3", "damaged"},
        {"a bit flipped in a control", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "1.2.3",
         "checksum"},
        {"a bit flipped in the checksum", [](auto& b) { b.back() ^= 1; }, "1.2.3", "checksum"},
        {"a newer format", [](auto& b) { b[4] = 9; }, "1.2.3", "replay format 9"},
        {"format 0", [](auto& b) { b[4] = 0; }, "1.2.3", "replay format 0"},
        {"another build", [](auto&) {}, "1.2.4", "recorded by build 1.2.3, this is build 1.2.4"},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        ReadResult r = decode(bytes, c.build);
        EXPECT_FALSE(r.replay) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(ReplayFile, CountsBeyondTheFileAreRefusedEvenWithAValidChecksum) {
    // A writer bug (or a crafted file) with a consistent checksum must not make the reader
    // allocate or read past the end.
    Replay r = sample();
    r.events.clear();
    r.endPrefs.reset();
    auto bytes = encode(r);
    // The event count is the last u32 before the end record and the checksum.
    std::size_t at = bytes.size() - 4 - (2 + 8 + 1 + 12 + 1 + 8) - 4;
    bytes[at + 3] = 0x7F;
    std::uint32_t crc = crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    ReadResult back = decode(bytes, "1.2.3");
    EXPECT_FALSE(back.replay);
    EXPECT_NE(back.error.find("more events"), std::string::npos) << back.error;
}

// Seals BYTES again after a change: the size and checksum fields are made to match.
void reseal(std::vector<std::uint8_t>& bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    const std::uint32_t crc = crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

TEST(ReplayFile, HostileCountsAndValuesAreRefusedBeforeAnythingIsAllocated) {
    // Files with a valid checksum whose counts or values a playback or the ghost car would
    // choke on: each is refused with its reason instead of allocating gigabytes or spinning.
    struct Case {
        const char* what;
        std::function<void(Replay&)> change;
        const char* reason;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"4,294,967,295 frames",
         [](Replay& r) {
             r.frames = 0xFFFFFFFFu;
             r.frameTimes.clear();
         },
         "more than a replay holds"},
        {"a phase of +inf",
         [](Replay& r) { r.fixedPhase = std::numeric_limits<double>::infinity(); }, "start phase"},
        {"a phase of 1e300", [](Replay& r) { r.fixedPhase = 1e300; }, "start phase"},
        {"a phase of NaN", [](Replay& r) { r.fixedPhase = std::nan(""); }, "start phase"},
        {"a negative phase", [](Replay& r) { r.fixedPhase = -0.001; }, "start phase"},
        {"a frame of +inf", [](Replay& r) { r.frameTimes[7] = inf; }, "a frame of"},
        {"a frame rate of 60,000", [](Replay& r) { r.fps = 60000; }, "frame rate"},
        {"more steps than frames can take",
         [](Replay& r) {
             r.frames = 2;
             r.frameTimes.clear();
             r.events.clear();
         },
         "steps in 2 frames"},
        {"a run past the steps",
         [](Replay& r) {
             r.run = {true, true, 300, 81};
         },
         "a run to step 381"},
        {"a run at step 4,294,967,295",
         [](Replay& r) {
             r.run = {true, true, 0xFFFFFFFFu, 2};
         },
         "a run to step"},
        {"poses for more steps than there are", [](Replay& r) { r.poses.resize(200); },
         "200 poses for 380 steps"},
        {"a pose at infinity", [](Replay& r) { r.poses[3].position[1] = inf; }, "out of the world"},
        {"a throttle of NaN", [](Replay& r) { r.steps[10].throttle = std::nanf(""); },
         "control out of range"},
        {"a steer of 40", [](Replay& r) { r.steps[10].steer = 40; }, "control out of range"},
        {"an event after the last frame", [](Replay& r) { r.events.back().frame = 401; },
         "an event in frame 401 of 400"},
        {"a tap at NaN", [](Replay& r) { r.events[4].x = std::nanf(""); }, "no position"},
        {"an end at NaN", [](Replay& r) { r.endPosition[0] = std::nanf(""); }, "out of the world"},
    };
    for (const Case& c : cases) {
        Replay r = sample();
        c.change(r);
        ReadResult back = decode(encode(r), "1.2.3");
        EXPECT_FALSE(back.replay) << c.what;
        EXPECT_NE(back.error.find(c.reason), std::string::npos) << c.what << ": " << back.error;
    }

    // Run-length counts that multiply out to gigabytes: 65,535 steps (or frames) a run, in
    // a header that claims as many as a u32 holds.
    Replay bare;
    bare.build = "b";
    bare.scene = "s";
    bare.frames = 10;
    bare.steps.assign(10, Controls{1, 0, 0, false});
    const auto good = encode(bare);
    ASSERT_TRUE(decode(good, "").replay);
    // The head: magic, version, size (10), build (3), seed (8), fps (2), scene (3), no
    // preferences (2); then the frame and step counts.
    constexpr std::size_t kFrames = 28, kSteps = 32, kFrameRuns = 44;
    for (std::size_t field : {kFrames, kSteps}) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i) bytes[field + i] = 0xFF;
        // A run of 65,535 frames of 1/60 s for every six bytes the file could hold.
        const std::vector<std::uint8_t> run{0xFF, 0xFF, 0x89, 0x88, 0x88, 0x3C};
        bytes[kFrameRuns] = 200;
        for (int k = 0; k < 200; ++k)
            bytes.insert(bytes.begin() + kFrameRuns + 4, run.begin(), run.end());
        reseal(bytes);
        ReadResult back = decode(bytes, "");
        EXPECT_FALSE(back.replay);
        EXPECT_NE(back.error.find("more than a replay holds"), std::string::npos) << back.error;
    }
    {
        // Within the limits, the frame times still have to fit the frame count.
        auto bytes = good;
        const std::vector<std::uint8_t> run{0xFF, 0xFF, 0x89, 0x88, 0x88, 0x3C};
        bytes[kFrameRuns] = 1;
        bytes.insert(bytes.begin() + kFrameRuns + 4, run.begin(), run.end());
        reseal(bytes);
        ReadResult back = decode(bytes, "");
        EXPECT_FALSE(back.replay);
        EXPECT_NE(back.error.find("frame times do not fit"), std::string::npos) << back.error;
    }
}

TEST(ReplayFile, FilesAreWrittenWholeAndReadBack) {
    auto dir =
        std::filesystem::temp_directory_path() / ("sd-replay-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "run.sdr").string();
    std::string error;
    ASSERT_TRUE(writeFile(path, sample(), error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ReadResult r = readFile(path, "1.2.3");
    ASSERT_TRUE(r.replay) << r.error;
    EXPECT_EQ(*r.replay, sample());

    ReadResult missing = readFile((dir / "none.sdr").string(), "1.2.3");
    EXPECT_FALSE(missing.replay);
    EXPECT_NE(missing.error.find("not a readable file"), std::string::npos);
    ReadResult folder = readFile(dir.string(), "1.2.3");
    EXPECT_FALSE(folder.replay);
    std::filesystem::remove_all(dir);
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplayFile, TheTemporaryFileIsMadeNewAndNeverLeftBehind) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("sd-replay-tmp-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "replays");
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "not the game's";
    // A link planted where an earlier build put its temporary file, and one at the target.
    fs::create_symlink(outside, dir / "replays" / "stunt-01-best.sdrp.tmp");
    const std::string path = (dir / "replays" / "stunt-01-best.sdrp").string();
    std::string error;
    ASSERT_TRUE(writeFile(path, sample(), error)) << error;
    std::ifstream in(outside);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not the game's") << "the link's target is untouched";
    EXPECT_TRUE(fs::is_symlink(dir / "replays" / "stunt-01-best.sdrp.tmp"));
    EXPECT_TRUE(readFile(path, "1.2.3").replay);
    EXPECT_TRUE(isTemporaryName("stunt-01-best.sdrp.tmp"));
    EXPECT_TRUE(isTemporaryName("stunt-01-best.sdrp.a1B2c3.tmp"));
    EXPECT_FALSE(isTemporaryName("stunt-01-best.sdrp"));
    EXPECT_FALSE(isTemporaryName("notes.tmp"));

    // A full disk: the child may write no more than 100 bytes a file, so the write fails and
    // must leave nothing behind, neither an empty nor a partial temporary file.
    fs::remove(dir / "replays" / "stunt-01-best.sdrp.tmp");
    const std::string full = (dir / "replays" / "stunt-02-best.sdrp").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        const bool wrote = writeFile(full, sample(), why);
        ::_exit(!wrote && why.find("cannot write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write reported its failure";
    EXPECT_EQ(namesIn(dir / "replays"), std::vector<std::string>{"stunt-01-best.sdrp"});

    // A replay past the reader's limits is refused at writing, not written to be refused later.
    Replay tooLong = sample();
    tooLong.frames = kMaxFrames + 1;
    tooLong.frameTimes.clear();
    EXPECT_FALSE(writeFile(full, tooLong, error));
    EXPECT_NE(error.find("would be refused"), std::string::npos) << error;
    EXPECT_EQ(namesIn(dir / "replays"), std::vector<std::string>{"stunt-01-best.sdrp"});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sd::replay

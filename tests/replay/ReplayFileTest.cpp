/*
 * Checks that a replay survives encoding and decoding unchanged, that held input stays small, that
 * older formats still load, and that broken files are refused with a stated reason. The tests
 * start from one fixed sample and alter it, or its encoded bytes, as needed. Tests that patch
 * bytes by hand must correct the size field if the length changed and write the checksum last,
 * because it covers the bytes before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>

#include "platform/replay/ReplayFile.h"

namespace sd::replay {
namespace {

// Holds no random or time-dependent value, so two calls compare equal; the file test relies on
// that when it checks the loaded replay against a second sample().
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
    // The older-format test keeps the first four entries with resize(4), so kinds that format 1
    // lacks must stay behind them.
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
    // 380 is the number of steps pushed above (300 + 50 + 20 + 10); the integer division gives one
    // pose per full kPoseEvery steps.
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
    // nextafter gives the float one step above 0.3f and 1e-30f is tiny, so rounding or fixed-point
    // storage would make the comparison fail.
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
    // 3000 steps and 400 frame times have to fit in under 40 bytes. Both sizes are unsigned, so a
    // file smaller than bare would wrap to a huge number and fail as well.
    EXPECT_LT(encode(r).size() - bare, 40u);
}

TEST(ReplayFile, OlderFormatsAreStillRead) {
    // A format 1 file is a format 3 file without the phase, frame times, run and poses, the
    // newer events, and the saved game and screen at the end (9 bytes before the checksum).
    Replay r = sample();
    // What format 1 can't hold goes back to its default, or the decoded replay could not equal r
    // at the end.
    r.fixedPhase = 0;
    r.frameTimes.clear();
    r.run = {};
    r.poses.clear();
    r.events.resize(4);
    r.endPrefs.reset();
    r.screen = {};
    auto bytes = encode(r);
    bytes.erase(bytes.end() - 13, bytes.end() - 4);
    // With the fields above emptied, the block is all zeros except kPoseEvery at index 22, which
    // is written even when there are no poses.
    const std::uint8_t block[27] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, kPoseEvery, 0, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(block), std::end(block));
    ASSERT_NE(at, bytes.end());
    // Kept as an index because erase invalidates the iterator.
    const auto blockAt = at - bytes.begin();
    bytes.erase(at, at + 27);
    bytes[4] = 1;
    auto size = static_cast<std::uint32_t>(bytes.size());
    // The size field at bytes 6 to 9 is little-endian and counts the whole file with its checksum:
    // 300 would be stored as 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    // Computed after the format and size are patched, since it covers everything but its own four
    // bytes.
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
    // The reasons also fix the order of the checks: changing byte 4 breaks the checksum too, yet
    // the format must be reported. The 10-byte head still includes the size field, so it counts as
    // truncated.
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
    // Without saved prefs the end record has a fixed length, which the offset below counts on.
    r.endPrefs.reset();
    auto bytes = encode(r);
    // The event count is the last u32 before the end record and the checksum.
    std::size_t at = bytes.size() - 4 - (2 + 8 + 1 + 12 + 1 + 8) - 4;
    // The end record is 32 bytes: 2 + 8 for the scene name GamePlay, 1 for the car flag, 12 for
    // the position, 1 for the absent prefs, 8 for the screen. So the count starts 40 bytes before
    // the end, and setting its high byte turns 0 into 0x7F000000 events.
    bytes[at + 3] = 0x7F;
    // A matching checksum lets decode get as far as the count, so the refusal comes from there.
    std::uint32_t crc = crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    ReadResult back = decode(bytes, "1.2.3");
    EXPECT_FALSE(back.replay);
    EXPECT_NE(back.error.find("more events"), std::string::npos) << back.error;
}

TEST(ReplayFile, FilesAreWrittenWholeAndReadBack) {
    auto dir = std::filesystem::temp_directory_path() / "sd-replay-test";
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

}  // namespace
}  // namespace sd::replay

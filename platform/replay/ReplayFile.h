#pragma once
// The replay file: everything needed to run a recorded run again exactly, in a compact
// binary form. Layout (little-endian throughout):
//
//   magic "SDRP" | u16 format version | u32 total file size
//   str build | u64 seed | u16 fps | str scene
//   u16 preference count, each: str key | u8 type (1 int, 2 float, 3 text) | i32, f32 or str
//   u32 frames recorded | u32 fixed steps recorded
//   f64 the fixed-step clock's phase at the start (seconds into the next step)
//   u32 frame-time runs, each: u16 frames | f32 unscaled seconds (none: every frame 1 / fps)
//   the run: u8 flags (bit 0 its clock started, bit 1 it finished) | u32 step its clock
//     started at | u32 steps from then to its end
//   u16 steps between poses | u32 poses, each: f32 x, y, z | i16 x, y, z, w rotation (x 32767)
//   u32 control runs, each: u16 steps | u8 flags (bit 0 handbrake, bit 1
//     digital steering) | f32 throttle, brake, steer
//   u32 events, each: u32 frame | u8 kind | u8 key | f32 x | f32 y
//     | str the object's path, for a press, toggle or slider
//   the end of the run: str scene | u8 has a car | f32 x, y, z of the current car
//     | u8 saved game kept | (if kept) u16 preference count and the preferences, as above
//   f32 width, height of the screen the run was played on (at its end), in pixels
//   u32 CRC-32 (IEEE) of every byte before it
//
// `str` is a u16 length and the bytes. Car controls are kept per 0.02 s fixed step (the unit
// the car reads them in) and run-length encoded, so a held key or a long straight costs a few
// bytes; events (keys and taps) carry the frame they were applied in. Floats are stored bit
// for bit: a replay has to feed the physics exactly what the recorded run fed it. Frame times
// are kept too (a window's frames differ in length; a headless run's make one record). The
// poses are where the car was every few steps: a ghost car drives them without simulating.
//
// Format 1 had no phase, frame times, run or poses; it is still read (frames of 1 / fps, the
// phase 0, no run clock and no poses). Format 2 had only key and mouse-button events and no
// saved game at the end; it is still read too.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sd::replay {

inline constexpr std::uint16_t kFormatVersion = 3;
inline constexpr std::uint16_t kOldestFormatVersion = 1;
// Steps between two recorded poses (0.08 s): a minute of poses is about 15 KB.
inline constexpr std::uint16_t kPoseEvery = 4;

struct PrefValue {
    std::string key;
    std::variant<int, float, std::string> value;
    bool operator==(const PrefValue&) const = default;
};

// The car's controls for one fixed step.
struct Controls {
    float throttle = 0, brake = 0, steer = 0;
    bool handbrake = false;
    bool digital = false;  // the steering was on/off (keys, buttons)
    bool operator==(const Controls&) const = default;
};

// Key edges carry the key; presses and releases of the left mouse button the pointer position.
// Tap, Press, Toggle and Slider are handled at once, before the frame they carry, as a test
// script does between frames: a tap at a screen position, a button clicked, a toggle set on
// (x 1) or off (x 0), a slider set to x; the last three name their object by its path.
// UiDown and UiUp are pointer events the front end gave the interface before the frame (the
// window's pause key and boost key or pad button); the key field holds the pointer id as a
// signed byte.
enum class EventKind : std::uint8_t {
    KeyDown = 0,
    KeyUp = 1,
    PointerDown = 2,
    PointerUp = 3,
    Tap = 4,
    Press = 5,
    Toggle = 6,
    Slider = 7,
    UiDown = 8,
    UiUp = 9,
};
inline constexpr EventKind kLastEventKind = EventKind::UiUp;
// Whether events of KIND name an object.
constexpr bool hasPath(EventKind kind) {
    return kind == EventKind::Press || kind == EventKind::Toggle || kind == EventKind::Slider;
}

struct Event {
    std::uint32_t frame = 0;  // frames since the recording began
    EventKind kind = EventKind::KeyDown;
    std::uint8_t key = 0;  // the key, for key events
    // Pointer events and taps: where on the screen, as fractions of its width and height from
    // the bottom left (pixels in files of format 2 and older). A toggle's or slider's value in x.
    float x = 0, y = 0;
    std::string path;      // the object, for presses, toggles and sliders
    bool operator==(const Event&) const = default;
};

// The car's pose: position and rotation, the rotation as a unit quaternion scaled to 16 bits.
struct Pose {
    std::array<float, 3> position{};
    std::array<std::int16_t, 4> rotation{0, 0, 0, 32767};
    bool operator==(const Pose&) const = default;
};

// The run the replay holds, as the game timed it: its clock starts when the car is released
// and stops at the finish (or when the run ends otherwise).
struct RunResult {
    bool timed = false;     // the run's clock started
    bool finished = false;  // it reached the finish
    std::uint32_t startStep = 0;  // the fixed step (from the recording's start) the clock started
    std::uint32_t steps = 0;      // steps from then to the end
    float seconds() const { return static_cast<float>(steps) * 0.02f; }
    bool operator==(const RunResult&) const = default;
};

struct Replay {
    std::string build;
    std::uint64_t seed = 0;
    int fps = 60;
    std::string scene;
    std::vector<PrefValue> prefs;  // the preference values the run read at its start
    std::uint32_t frames = 0;      // frames the run lasted
    double fixedPhase = 0;         // the fixed-step clock's phase at the start
    std::vector<float> frameTimes; // one per frame; empty: every frame lasted 1 / fps
    std::vector<Controls> steps;   // one per fixed step
    RunResult run;
    std::uint16_t poseEvery = kPoseEvery;
    std::vector<Pose> poses;       // after step 0, poseEvery, 2 poseEvery, ...
    std::vector<Event> events;
    // Where the run ended, to check a playback against.
    std::string endScene;
    bool endHasCar = false;
    std::array<float, 3> endPosition{};
    // The saved game as the run left it (what it paid, where it got to); none in older files.
    std::optional<std::vector<PrefValue>> endPrefs;
    // The screen the run was last played on, in pixels; 0 in older files, whose pointer
    // positions are pixels of the screen a playback has.
    std::array<float, 2> screen{};
    bool operator==(const Replay&) const = default;
};

std::vector<std::uint8_t> encode(const Replay& r);

// A decoded replay, or the reason it is refused.
struct ReadResult {
    std::optional<Replay> replay;
    std::string error;
};
// Refuses a file that is not a replay, is truncated or damaged (checksum), was written in
// another format version, or (when EXPECTEDBUILD is not empty) was recorded by another build.
ReadResult decode(std::span<const std::uint8_t> bytes, std::string_view expectedBuild);

// Reads and decodes a file (at most 16 MiB); the error names the file's problem.
ReadResult readFile(const std::string& path, std::string_view expectedBuild);
// Writes the file through a temporary name, so a crash never leaves half a replay; false and
// ERROR when it cannot.
bool writeFile(const std::string& path, const Replay& r, std::string& error);

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace sd::replay

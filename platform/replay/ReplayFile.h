#pragma once
// The replay file: everything needed to run a recorded run again exactly, in a compact
// binary form. Layout (little-endian throughout):
//
//   magic "SDRP" | u16 format version | u32 total file size
//   str build | u64 seed | u16 fps | str scene
//   u16 preference count, each: str key | u8 type (1 int, 2 float, 3 text) | i32, f32 or str
//   u32 frames recorded | u32 fixed steps recorded
//   u32 control runs, each: u16 steps | u8 flags (bit 0 handbrake) | f32 throttle, brake, steer
//   u32 events, each: u32 frame | u8 kind | u8 key | f32 x | f32 y
//   the end of the run: str scene | u8 has a car | f32 x, y, z of the current car
//   u32 CRC-32 (IEEE) of every byte before it
//
// `str` is a u16 length and the bytes. Car controls are kept per 0.02 s fixed step (the unit
// the car reads them in) and run-length encoded, so a held key or a long straight costs a few
// bytes; events (keys and taps) carry the frame they were applied in. Floats are stored bit
// for bit: a replay has to feed the physics exactly what the recorded run fed it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sd::replay {

inline constexpr std::uint16_t kFormatVersion = 1;

struct PrefValue {
    std::string key;
    std::variant<int, float, std::string> value;
    bool operator==(const PrefValue&) const = default;
};

// The car's controls for one fixed step.
struct Controls {
    float throttle = 0, brake = 0, steer = 0;
    bool handbrake = false;
    bool operator==(const Controls&) const = default;
};

// Key edges carry the key; presses and releases of the left mouse button (or first touch) the
// pointer position.
enum class EventKind : std::uint8_t { KeyDown = 0, KeyUp = 1, PointerDown = 2, PointerUp = 3 };

struct Event {
    std::uint32_t frame = 0;  // frames since the recording began
    EventKind kind = EventKind::KeyDown;
    std::uint8_t key = 0;  // the key, for key events
    float x = 0, y = 0;    // screen pixels, for pointer events
    bool operator==(const Event&) const = default;
};

struct Replay {
    std::string build;
    std::uint64_t seed = 0;
    int fps = 60;
    std::string scene;
    std::vector<PrefValue> prefs;  // the preference values the run read at its start
    std::uint32_t frames = 0;      // frames the run lasted
    std::vector<Controls> steps;   // one per fixed step
    std::vector<Event> events;
    // Where the run ended, to check a playback against.
    std::string endScene;
    bool endHasCar = false;
    std::array<float, 3> endPosition{};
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

// Replay files, as `--replay` and the ghost car's loader read them: any bytes are either
// refused with a reason or give a replay within the format's limits, which encodes back to a
// file the reader takes the same way, and whose recorded poses the ghost car can drive from
// its first step past its last. Each input is tried twice: as it is (mostly refused by its
// checksum) and resealed with its own size and checksum, so the mutations reach the records.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "platform/base/Log.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/ReplayFile.h"

namespace fs = std::filesystem;

namespace {

// One file per fuzzing process, rewritten for every input; its folder goes when the process
// ends.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "sd-fuzz-replay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) abort();
        dir = tmpl;
        sd::log::setStderrLevel(sd::LogLevel::Off);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path file() const { return dir / "stunt-01-best.sdrp"; }
};

void check(const sd::replay::ReadResult& read) {
    using namespace sd::replay;
    if (!read.replay) {
        if (read.error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    const Replay& r = *read.replay;
    if (r.frames > kMaxFrames || r.steps.size() > kMaxSteps || r.frameTimes.size() > r.frames)
        __builtin_trap();
    if (!(r.fixedPhase >= 0 && r.fixedPhase <= kStepSeconds)) __builtin_trap();
    if (std::uint64_t{r.run.startStep} + r.run.steps > r.steps.size()) __builtin_trap();
    // What the reader accepts, the writer writes back the same and the reader takes again.
    const std::vector<std::uint8_t> once = encode(r);
    ReadResult again = decode(once, "");
    if (!again.replay || encode(*again.replay) != once) __builtin_trap();
    // The ghost car: from the best run's start to past its end, a pose in the world.
    const double last = static_cast<double>(r.steps.size()) + 1;
    for (int k = 0; k <= 64; ++k) {
        const double step = static_cast<double>(r.run.startStep) + last * k / 64.0;
        if (auto pose = poseAt(r, step)) {
            if (!std::isfinite(pose->position.x) || !std::isfinite(pose->position.y) ||
                !std::isfinite(pose->position.z) || !std::isfinite(pose->rotation.w))
                __builtin_trap();
        } else if (!r.poses.empty()) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    const fs::path path = scratch.file();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    check(sd::replay::readFile(path.string(), ""));

    if (size < 14) return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    const auto n = static_cast<std::uint32_t>(size);
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    const std::uint32_t crc = sd::replay::crc32(std::span(bytes).first(size - 4));
    for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    check(sd::replay::decode(bytes, ""));
    return 0;
}

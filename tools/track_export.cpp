// Writes the game's stunt levels 1 to 30 as track files (content/tracks/BuiltInTracks.h), the
// files shipped in content/tracks/levels/ for players to open in the editor or copy. Without
// --write it only says which shipped files differ from the levels; the tests fail while any
// does.
//
//   track_export [--write DIR | --check DIR]
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "content/tracks/BuiltInTracks.h"
#include "platform/base/Log.h"

int main(int argc, char** argv) {
    std::string dir;
    bool write = false;
    if (argc == 3 && (!std::strcmp(argv[1], "--write") || !std::strcmp(argv[1], "--check"))) {
        write = !std::strcmp(argv[1], "--write");
        dir = argv[2];
    } else {
        std::cerr << "usage: track_export --write DIR | --check DIR\n";
        return 2;
    }
    sd::log::setStderrLevel(sd::LogLevel::Error);
    int stale = 0;
    for (int level = 0; level < tracks::builtInTrackCount(); ++level) {
        const std::string path = dir + "/" + tracks::builtInFileName(level);
        const std::string text = tracks::writeTrack(tracks::builtInTrack(level));
        std::ifstream in(path, std::ios::binary);
        std::stringstream now;
        now << in.rdbuf();
        if (now.str() == text) continue;
        if (!write) {
            std::cout << path << " differs from level " << level + 1 << "\n";
            ++stale;
            continue;
        }
        std::string error;
        if (!tracks::writeTrackFile(path, tracks::builtInTrack(level), error)) {
            std::cerr << error << "\n";
            return 1;
        }
        std::cout << "wrote " << path << "\n";
    }
    return stale ? 1 : 0;
}

#pragma once
// The program: reads the command line, prepares the data folder, the log and the saved game,
// sets up the engine and hands it to a front end. Exit status: 0 done (script passed), 1 a
// script failed or the game could not start, 2 bad command line or malformed script, 3 the
// saved game is in use by another running game.
#include <iosfwd>
#include <span>
#include <string_view>

namespace app {

int runApp(int argc, char** argv);
int runApp(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace app

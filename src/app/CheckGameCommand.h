#pragma once
// `forgeon check-game DIR [--uid UID --game NAME]`: the game checker on a data folder or an
// unpacked request archive. Exit 0 and nothing on standard output when the game is sound; 1 with
// one line per fault on standard output; 2 for a bad command line or a folder that cannot be
// read (one line on standard error).

#include <iosfwd>
#include <string>
#include <vector>

namespace forgeon::app {

inline constexpr const char* kCheckGameCommand = "check-game";

// `words` are the arguments after the program name, the command first.
int runCheckGame(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace forgeon::app

#pragma once
// The player's game in and out of one zip, and the data folder's backups:
//   forgeon export ARCHIVE          the profile's levels, package, game-wide files and icon
//   forgeon import ARCHIVE [--other-profile]
//   forgeon restore BACKUP          a backup from the state folder's "backups"
// each taking --data-dir DIR and --config-dir DIR as a run does. Import and restore go through
// the distrustful unpacker (size and count limits, no paths outside the target) and back the
// data folder up first. An archive holding another profile's game is refused unless
// --other-profile is given; its files are then renamed into the current profile.

#include <iosfwd>
#include <string>
#include <vector>

namespace forgeon::app {

// `words` are the arguments after the program name, the command first. Exit 0 on success, 2
// with one line on `err` otherwise.
int runGameTransferTool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// Whether `command` is one of this tool's.
bool isGameTransferCommand(const std::string& command);

}  // namespace forgeon::app

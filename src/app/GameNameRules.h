#pragma once
// The identifier and game name a tool command is given become parts of file names
// ("<uid>_GAME_COMPLETE_<game>"), so they are checked before any file is named with them.

#include <string>
#include <string_view>

namespace forgeon::app {

// Why `value` cannot be the identifier or game name of a game file, or "" when it can: empty,
// holding "_" (the parts' separator), a path separator, a NUL or a line break, or "." / "..".
std::string gameNamePartProblem(std::string_view value);

}  // namespace forgeon::app

#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace forgeon::app {

// `forgeon dict dump FILE` / `forgeon dict write FILE`; argv holds the words after "dict".
// Returns the process exit status.
int runDictTool(int argc, char** argv);

// The same with explicit streams (tests run the tool in-process). `dump` prints one entry per
// line as key TAB value, with backslash, tab, LF and CR written as \\, \t, \n, \r; `write` reads
// such lines and replaces FILE atomically. Exit 0 on success, 2 on any failure with one line on
// `err` naming the file and the reason.
int runDictToolStreams(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace forgeon::app

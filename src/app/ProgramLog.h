#pragma once
// Where the program's log lines go: standard error, always. Standard output carries only what a
// command exists to print (a dump, a help text, the bundle's name), so it can be read or piped.

namespace forgeon::app {

// Makes spdlog's default logger write to standard error (in colour on a terminal).
void sendLogsToStandardError();

}  // namespace forgeon::app

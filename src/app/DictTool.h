#pragma once

namespace app {

// `forgeon dict dump FILE` / `forgeon dict write FILE`; argv holds the words after "dict".
// Returns the process exit status.
int runDictTool(int argc, char** argv);

}  // namespace app

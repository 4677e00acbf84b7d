// Forgeon's command line: `forgeon dict ...` is the game-package tool, anything
// else runs the application (windowed, or headless with --headless).
#include <cstring>

#include "app/ApplicationRun.h"
#include "app/DictTool.h"
#include "common/BuildInfo.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "dict") == 0) return app::runDictTool(argc - 2, argv + 2);
  return app::runApplication(argc, argv, common::versionLine("forgeon"));
}

// Forgeon's command line: `forgeon dict ...` is the game-package tool, `export`, `import` and
// `restore` move games and backups, `check-game` checks a game and `build-game` builds a released
// bundle from a request archive; anything else runs the application (windowed, or headless with
// --headless).
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/ApplicationRun.h"
#include "app/BuildGameCommand.h"
#include "app/CheckGameCommand.h"
#include "app/DictTool.h"
#include "app/GameTransferTool.h"
#include "app/ProgramLog.h"
#include "common/BuildInfo.h"

int main(int argc, char** argv) {
  forgeon::app::sendLogsToStandardError();
  if (argc >= 2 && std::strcmp(argv[1], "dict") == 0) return forgeon::app::runDictTool(argc - 2, argv + 2);
  if (argc >= 2 && forgeon::app::isGameTransferCommand(argv[1]))
    return forgeon::app::runGameTransferTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  if (!words.empty() && words[0] == forgeon::app::kCheckGameCommand)
    return forgeon::app::runCheckGame(words, std::cout, std::cerr);
  if (!words.empty() && words[0] == forgeon::app::kBuildGameCommand)
    return forgeon::app::runBuildGame(words, std::cout, std::cerr);
  return forgeon::app::runApplication(argc, argv, common::versionLine("forgeon"));
}

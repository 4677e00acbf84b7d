// `forgeon-transfer`: the game transfers (export, import, restore) in a program of their own,
// which `forgeon` becomes for them. It loads only the archive and logging libraries, so a transfer
// starts as fast as unzip does, and the game-package tool in `forgeon` stays free of them.
#include <iostream>
#include <string>
#include <vector>

#include "app/GameTransferTool.h"

int main(int argc, char** argv) {
    return forgeon::app::runGameTransferTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

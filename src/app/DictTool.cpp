#include "app/DictTool.h"

#include <cstdio>

namespace app {

int runDictTool(int, char**) {
  std::fputs("forgeon dict: not available in this build\n", stderr);
  return 2;
}

}  // namespace app

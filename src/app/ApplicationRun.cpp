#include "app/ApplicationRun.h"

#include <cstdio>

namespace app {

int runApplication(int, char**) {
  std::fputs("forgeon: the application run is not available in this build\n", stderr);
  return 2;
}

}  // namespace app

#pragma once

namespace app {

// Parses the command line and runs Forgeon (windowed or headless); returns the exit status.
int runApplication(int argc, char** argv);

}  // namespace app

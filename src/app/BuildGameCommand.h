#pragma once
// `forgeon build-game --archive ZIP --uid UID --game NAME --platform PLATFORM --out DIR`: the
// builder the maker's service runs on an uploaded request archive (docs/released-bundle.md).
//   exit 0  the bundle DIR/<game>-linux-x86_64.tar.gz is written; its file name is the last line
//           of standard output
//   exit 1  the game checker's fault lines on standard output; nothing is written
//   exit 2  a bad command line, an archive that cannot be read or is refused (an entry outside
//           its folder, beyond the unpacking limits), or a bundle that cannot be written
//   exit 3  a platform this machine has no builder for (APK, WIN, MAC, IOS)

#include <iosfwd>
#include <string>
#include <vector>

namespace forgeon::app {

inline constexpr const char* kBuildGameCommand = "build-game";

// `words` are the arguments after the program name, the command first.
int runBuildGame(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace forgeon::app

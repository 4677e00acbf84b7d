// Forgeon's command line. Subcommands (such as `dict`) and the application run
// are dispatched from here; the work lives in the app library.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fputs("forgeon: the window is not built yet; run with --headless\n", stderr);
  return 2;
}

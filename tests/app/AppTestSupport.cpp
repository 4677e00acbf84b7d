// Leak reports from Mesa's drivers (the offscreen renderer behind `shot`) are filtered through the
// front end's committed list; our own code is never listed there.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_options() {
    return "suppressions=" FORGEON_SOURCE_DIR "/tests/frontend/lsan.supp:print_suppressions=0";
}

namespace {

// The drivers stay loaded to the end, so their leftovers keep the module names the list matches.
[[maybe_unused]] const bool kDriversPinned = [] {
    for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace

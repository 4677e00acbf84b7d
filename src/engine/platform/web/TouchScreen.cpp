#include "engine/platform/TouchScreen.h"

#include <emscripten.h>

#include "engine/platform/Device.h"

namespace engine {

namespace {
// A phone's browser reports a coarse pointer as its main one; a desktop's a fine one (a touch
// laptop too, which keeps its keys and mouse).
EM_JS(int, browserHasTouchScreen, (), {
    return (typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches) ? 1 : 0;
});
}  // namespace

bool hasTouchScreen() {
    const PlatformKind kind = Device::platformKind();
    return kind == PlatformKind::Android || kind == PlatformKind::IPhone || browserHasTouchScreen() != 0;
}

}  // namespace engine

/*
 * Decides by platform kind alone: Android and IPhone count, other kinds do not.
 */
#include "engine/platform/TouchScreen.h"

#include "engine/platform/Device.h"

namespace engine {

bool hasTouchScreen() {
    const PlatformKind kind = Device::platformKind();
    return kind == PlatformKind::Android || kind == PlatformKind::IPhone;
}

}  // namespace engine

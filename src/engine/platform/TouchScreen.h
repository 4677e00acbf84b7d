#pragma once
// Whether the device's screen takes touches: a phone's or a tablet's does, a desktop's is taken to
// not; a page asks its browser (a coarse pointer or touch points).
namespace engine {

bool hasTouchScreen();

}  // namespace engine

#pragma once
// Pointer presses on interface objects. A person (through the window) and a script take the same
// path: down reaches every enabled component of the pressed object, up likewise, and a down and an
// up on the same object make a click. Inactive objects and disabled components get nothing.

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Runtime;

// The pointer sequence by object (scripts, tests and the window after hit-testing).
void pointerDown(GameObject& object);
void pointerUp(GameObject& object);
// Down then up on the same object.
void click(GameObject& object);

// A drag of the pressed object: begin, then moves, then end (each at a reference-space point).
void beginDrag(GameObject& object, Vec2 referencePoint);
void drag(GameObject& object, Vec2 referencePoint);
void endDrag(GameObject& object, Vec2 referencePoint);

// The root canvases (active, not nested in another canvas) in the order they are drawn and
// hit-tested: by sort order, then hierarchy order.
std::vector<GameObject*> canvasesInDrawOrder(Runtime& runtime);
// The top-most object under a point of the 1280x720 reference space (lower-left origin) that
// catches presses: an active raycast-target graphic or a pointer-handling control, or the panel of
// an open blocking ModalLayer drawn above everything else there (its backdrop). nullptr if none.
GameObject* hitTest(Runtime& runtime, Vec2 referencePoint);
// The object a press on `hit` is delivered to: itself if one of its components takes pointer
// events, else the nearest such ancestor, else `hit` itself.
GameObject& pointerReceiver(GameObject& hit);
// Window coordinates (top-left origin, pixels) to the reference space.
Vec2 toReferenceSpace(Vec2 windowPoint, Vec2 windowSize);

// What a press at the point reaches: the control under it, else what the world picker finds in
// the 3D world seen there, else nullptr.
GameObject* pressTargetAt(Runtime& runtime, Vec2 referencePoint);
// The world's part of a press (engine/world/WorldPick's pickWorld, installed with the default
// systems), so the interface controls need nothing of the world. None: presses reach controls only.
using WorldPicker = GameObject* (*)(Runtime& runtime, Vec2 referencePoint);
void setWorldPicker(WorldPicker picker);
// Press and release at a point (the window's path). Return the object reached, if any.
GameObject* pointerDownAt(Runtime& runtime, Vec2 referencePoint);
GameObject* pointerUpAt(Runtime& runtime, Vec2 referencePoint);
// The pointer moved while a button is held: drags the object it went down on (begin on the first move).
void pointerMoveAt(Runtime& runtime, Vec2 referencePoint);

// A touch screen's further fingers, beside the one pointer above: each presses what lies under
// it and keeps it until it lifts, whatever the pointer and the other fingers do (one thumb holds
// a pad while the other presses a button). Drags go through beginDrag/drag/endDrag.
// A finger down at a point: the object reached, which gets a pointer down with the place.
GameObject* fingerDownAt(Runtime& runtime, Vec2 referencePoint);
// The finger lifted at a point: the object it went down on is released, and clicked when the
// finger lifts over it.
void fingerUpOn(GameObject& pressed, Vec2 referencePoint);

}  // namespace engine

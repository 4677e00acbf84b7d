/*
 * Turns pointer places and direct calls into pointer events on the components of one object. A
 * place is hit-tested against the interface first, then offered to the world picker, and the hit
 * is passed up to the object that takes pointer events. Down, up and click share the runtime's
 * pressed object, while moves and the release also share one static drag record, so a move drags
 * only after a down has stored its object. Further fingers skip both records: the caller keeps the
 * object that fingerDownAt returned and hands it to fingerUpOn.
 */
#include "engine/ui/PointerInput.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/ReferenceScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

enum class Phase { Down, Up, Click, BeginDrag, Drag, EndDrag };

// The event is a copy, so the target set here and any change a handler makes stay within this
// delivery. The component count is read again on each pass, because a handler may add or remove
// components.
void deliver(GameObject& o, Phase phase, PointerEvent ev) {
    if (!o.activeInHierarchy()) return;
    ev.target = &o;
    ObjectHandle keep = o.handle();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (!keep) return;  // cannot happen (destruction waits), kept for safety
        Component& c = o.component(i);
        if (!c.isActiveAndEnabled()) continue;
        switch (phase) {
            case Phase::Down: c.onPointerDown(ev); break;
            case Phase::Up: c.onPointerUp(ev); break;
            case Phase::Click: c.onPointerClick(ev); break;
            case Phase::BeginDrag: c.onBeginDrag(ev); break;
            case Phase::Drag: c.onDrag(ev); break;
            case Phase::EndDrag: c.onEndDrag(ev); break;
        }
        // A handler may hide the object; the rest of its components then get nothing.
        if (!o.activeInHierarchy()) return;
    }
}

// Pressing anything else ends the edit of a focused text field (and fires its end of edit).
void endOtherEdits(Runtime& rt, const GameObject& pressed) {
    // Fields are gathered first and ended after the walk, since ending an edit can run listeners
    // that change the objects being walked. The handles let a field that has gone by then be
    // skipped.
    std::vector<Handle<InputField>> focused;
    rt.forEachObject(
        [&](GameObject& o) {
            if (&o == &pressed) return true;
            for (InputField* f : o.getComponents<InputField>())
                if (f->isFocused()) focused.push_back(f);
            return true;
        },
        IncludeInactive::Yes);
    for (auto& h : focused)
        if (InputField* f = h.get()) f->endEdit();
}

void downWith(GameObject& object, PointerEvent ev) {
    Runtime& rt = object.runtime();
    endOtherEdits(rt, object);
    // Recorded before the delivery, so a Down handler already finds its object as the pressed one.
    rt.pointerPressed() = object.handle();
    deliver(object, Phase::Down, ev);
}

PointerEvent at(Vec2 p) {
    PointerEvent ev;
    ev.position = p;
    ev.hasPosition = true;
    return ev;
}

// The object being dragged through the window, per runtime (only one pointer).
struct DragState {
    // Only compared, never dereferenced; null means no drag is under way.
    const Runtime* runtime = nullptr;
    ObjectHandle object;
};
DragState& dragState() {
    static DragState d;
    return d;
}

void upWith(GameObject& object, PointerEvent ev) {
    Runtime& rt = object.runtime();
    GameObject* pressed = rt.pointerPressed().get();
    // Cleared before the handlers run, so a press that one of them starts is not wiped afterwards.
    // The local copy still decides the click.
    rt.pointerPressed().reset();
    deliver(object, Phase::Up, ev);
    if (pressed == &object) deliver(object, Phase::Click, ev);
}

// False when a scroll view above the object shows another part of its content there.
bool insideScrollViewports(GameObject& o, Vec2 p) {
    // The walk starts at the parent, so a scroll view is not clipped by its own viewport, only by
    // those of views further up.
    for (GameObject* a = o.parent(); a; a = a->parent()) {
        auto* view = a->getComponent<ScrollRect>();
        if (!view || !view->enabled()) continue;
        RectTransform* vp = view->viewport.get();
        if (!vp) vp = a->getComponent<RectTransform>();
        if (vp && !vp->containsPoint(p)) return false;
    }
    return true;
}

bool catchesPresses(GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        if (!c.enabled()) continue;
        if (c.handlesPointerEvents()) return true;
        if (auto* g = dynamic_cast<Graphic*>(&c); g && g->raycastTarget) return true;
    }
    return false;
}

}  // namespace

void pointerDown(GameObject& object) { downWith(object, PointerEvent{}); }
void pointerUp(GameObject& object) { upWith(object, PointerEvent{}); }

void click(GameObject& object) {
    pointerDown(object);
    pointerUp(object);
}

void beginDrag(GameObject& object, Vec2 p) { deliver(object, Phase::BeginDrag, at(p)); }
void drag(GameObject& object, Vec2 p) { deliver(object, Phase::Drag, at(p)); }
void endDrag(GameObject& object, Vec2 p) { deliver(object, Phase::EndDrag, at(p)); }

void pointerMoveAt(Runtime& runtime, Vec2 p) {
    GameObject* pressed = runtime.pointerPressed().get();
    if (!pressed) return;
    DragState& d = dragState();
    // The first move after a press sends both begin and drag at the same point: moves at A and
    // then B give begin A, drag A, drag B.
    if (d.runtime != &runtime || d.object.get() != pressed) {
        d.runtime = &runtime;
        d.object = pressed->handle();
        beginDrag(*pressed, p);
    }
    drag(*pressed, p);
}

std::vector<GameObject*> canvasesInDrawOrder(Runtime& runtime) {
    struct Root {
        GameObject* object;
        int sortOrder;
    };
    std::vector<Root> canvases;
    runtime.forEachObject(
        [&](GameObject& o) {
            if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) {
                bool nested = false;
                // A canvas below a disabled canvas still counts as nested and is not listed as a
                // root.
                for (GameObject* a = o.parent(); a; a = a->parent()) nested |= a->getComponent<Canvas>() != nullptr;
                if (!nested) canvases.push_back({&o, c->sortOrder});
            }
            return true;
        },
        IncludeInactive::No);
    // The sort must be stable to keep hierarchy order among equals: sort orders 1, 0, 1 come out
    // as the second, first and third canvas.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Root& a, const Root& b) { return a.sortOrder < b.sortOrder; });
    std::vector<GameObject*> out;
    out.reserve(canvases.size());
    for (const Root& r : canvases) out.push_back(r.object);
    return out;
}

GameObject* hitTest(Runtime& runtime, Vec2 p) {
    GameObject* top = nullptr;
    for (GameObject* root : canvasesInDrawOrder(runtime)) {
        root->visit(
            [&](GameObject& o) {
                // An open blocking panel's backdrop covers the whole screen below it.
                if (auto* layer = o.getComponent<ModalLayer>(); layer && layer->enabled() && layer->blocking()) {
                    // No rectangle test here, so the layer wins at every point over what was
                    // visited before it; its own children and later objects can still replace it.
                    top = &o;
                    return true;
                }
                auto* rt = o.getComponent<RectTransform>();
                if (rt && catchesPresses(o) && rt->containsPoint(p) && insideScrollViewports(o, p))
                    top = &o;  // later draws above
                return true;
            },
            IncludeInactive::No);
    }
    return top;
}

GameObject& pointerReceiver(GameObject& hit) {
    // A raycast-target label inside a Selectable thus hands its press to the Selectable.
    for (GameObject* o = &hit; o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i)
            if (o->component(i).enabled() && o->component(i).handlesPointerEvents()) return *o;
    return hit;
}

Vec2 toReferenceSpace(Vec2 w, Vec2 size) {
    if (size.x <= 0 || size.y <= 0) return {};
    // Window y grows downwards, reference y upwards.
    return ReferenceScreen::fit(size.x, size.y).toReference({w.x, size.y - w.y});
}

namespace {
// Set once by every runtime's default systems to the same function; never reset with the
// class-wide values, since a runtime made before a reset still needs it.
WorldPicker gWorldPicker = nullptr;
}  // namespace

void setWorldPicker(WorldPicker picker) { gWorldPicker = picker; }

GameObject* pressTargetAt(Runtime& runtime, Vec2 p) {
    GameObject* hit = hitTest(runtime, p);
    // A blocking layer counts as a hit everywhere, so the world gets no press while one is open.
    if (hit || !gWorldPicker) return hit;
    return gWorldPicker(runtime, p);
}

GameObject* pointerDownAt(Runtime& runtime, Vec2 p) {
    GameObject* hit = pressTargetAt(runtime, p);
    if (!hit) {
        // Forgets any earlier press, so a later release cannot click its object.
        runtime.pointerPressed().reset();
        return nullptr;
    }
    GameObject& target = pointerReceiver(*hit);
    downWith(target, at(p));
    return &target;
}

GameObject* pointerUpAt(Runtime& runtime, Vec2 p) {
    DragState& d = dragState();
    if (d.runtime == &runtime) {
        // The drag ends on the object it began on, wherever the pointer is now, and before the
        // release is delivered to what lies under the point.
        if (GameObject* dragged = d.object.get()) endDrag(*dragged, p);
        d = DragState{};
    }
    GameObject* hit = pressTargetAt(runtime, p);
    if (!hit) {
        runtime.pointerPressed().reset();
        return nullptr;
    }
    GameObject& target = pointerReceiver(*hit);
    upWith(target, at(p));
    return &target;
}

GameObject* fingerDownAt(Runtime& runtime, Vec2 p) {
    GameObject* hit = pressTargetAt(runtime, p);
    if (!hit) return nullptr;
    GameObject& target = pointerReceiver(*hit);
    endOtherEdits(runtime, target);
    deliver(target, Phase::Down, at(p));
    return &target;
}

void fingerUpOn(GameObject& pressed, Vec2 p) {
    deliver(pressed, Phase::Up, at(p));
    // Tested after Up was delivered, so an object that its Up handler hid or covered gets no
    // click.
    GameObject* over = pressTargetAt(pressed.runtime(), p);
    if (over && &pointerReceiver(*over) == &pressed) deliver(pressed, Phase::Click, at(p));
}

}  // namespace engine

#include "engine/ui/ModalLayer.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

bool usableControl(GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    bool anySelectable = false;
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* s = dynamic_cast<Selectable*>(&o.component(i))) {
            anySelectable = true;
            if (s->isUsable()) return true;
        }
    return !anySelectable;
}

// Every active object of every root canvas, in the order they are drawn (and hit-tested).
template <class F>
void visitInDrawOrder(Runtime& runtime, F&& fn) {
    for (GameObject* root : canvasesInDrawOrder(runtime))
        root->visit(
            [&](GameObject& o) {
                fn(o);
                return true;
            },
            IncludeInactive::No);
}

}  // namespace

GameObject* ModalLayer::closeControl() const {
    for (auto it = closeControls.rbegin(); it != closeControls.rend(); ++it)
        if (GameObject* o = it->get(); o && usableControl(*o)) return o;
    return nullptr;
}

void ModalLayer::onDisable() {
    // Hidden by an ancestor (not by itself, and not destroyed while shown): put its own flag down too.
    GameObject& o = gameObject();
    if (closesWithParent && o.activeSelf() && !o.activeInHierarchy()) o.setActive(false);
}

bool dismissTopmost(Runtime& runtime) {
    Dropdown* openList = nullptr;
    std::vector<ModalLayer*> layers;
    visitInDrawOrder(runtime, [&](GameObject& o) {
        if (auto* d = o.getComponent<Dropdown>(); d && d->isActiveAndEnabled() && d->isExpanded()) openList = d;
        if (auto* l = o.getComponent<ModalLayer>(); l && l->isActiveAndEnabled()) layers.push_back(l);
    });
    if (openList) {
        openList->choose(openList->value());  // closes the list without a change
        return true;
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (GameObject* close = (*it)->closeControl()) {
            click(*close);
            return true;
        }
        if ((*it)->blocking()) return true;
    }
    return false;
}

const ModalLayer* coveringLayer(GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    bool seen = false;
    const ModalLayer* cover = nullptr;
    visitInDrawOrder(object.runtime(), [&](GameObject& o) {
        if (&o == &object) {
            seen = true;
            return;
        }
        if (!seen || cover) return;  // objects drawn before it are below it, its ancestors among them
        auto* l = o.getComponent<ModalLayer>();
        if (l && l->isActiveAndEnabled() && l->blocking()) cover = l;
    });
    return cover;
}

void EscapeDismissal::frame(Runtime& runtime) {
    Input& in = runtime.input();
    if (in.getKeyDown(Key::Escape) && dismissTopmost(runtime)) in.spendKeyDown(Key::Escape);
}

}  // namespace engine

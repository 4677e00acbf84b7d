#include "kit/Hud.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "kit/FpsPlayer.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"

namespace kit {
namespace {

// An empty handle or a missing label is tolerated. A label being hidden keeps its old text.
void show(const engine::ObjectHandle& h, bool visible, const std::string& text = {}) {
    engine::GameObject* o = h.get();
    if (!o) return;
    if (o->activeSelf() != visible) o->setActive(visible);
    if (auto* l = o->getComponent<engine::Label>(); l && visible && l->text() != text) l->setText(text);
}

// Hit points round up, so the display reads 0 only for a dead player; needs round to nearest.
std::string roundedUp(float v) { return std::to_string(static_cast<int>(std::ceil(std::max(v, 0.0f) - 1e-3f))); }
std::string rounded(float v) { return std::to_string(static_cast<int>(std::lround(std::max(v, 0.0f)))); }

}  // namespace

void Hud::lateUpdate() {
    FpsPlayer* p = FpsPlayer::find();
    if (!p) {
        show(crossHair, false);
        return;
    }
    // Hidden for good at death; otherwise whoever switches the crosshair (a top view) decides.
    if (p->isDead()) show(crossHair, false);
    show(hitPointsText, true, words.hitPoints + " " + roundedUp(p->hitPoints));
    Weapon* w = p->weapons() ? p->weapons()->current() : nullptr;
    std::string ammo;
    if (w) {
        ammo = w->gameObject().name() + "  " + std::to_string(w->roundsInMagazine) + " / " + std::to_string(w->ammunition);
        if (w->isReloading()) ammo += "  " + words.reloading;
    }
    if (WeaponList* list = p->weapons(); list && list->grenades > 0) {
        if (!ammo.empty()) ammo += "   ";
        ammo += words.grenades + " " + std::to_string(list->grenades);
    }
    show(ammunitionText, !ammo.empty(), ammo);
    show(hungerText, p->useHunger, words.hunger + " " + rounded(p->hunger));
    show(thirstText, p->useThirst, words.thirst + " " + rounded(p->thirst));
}

}  // namespace kit

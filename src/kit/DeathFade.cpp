/*
 * Fades a UiImage in to full opacity, then reports the end of the level and hides itself a second
 * later. begin starts the fade once, run raises the alpha frame by frame, and a timer calls
 * hideFade.
 */
#include "kit/DeathFade.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "kit/KitNames.h"

namespace kit {

DeathFade* DeathFade::find() {
    DeathFade* found = nullptr;
    // Returning false ends the search at the first match. Inactive objects count because the fade
    // is hidden when not in use.
    engine::Runtime::current().forEachObject(
        [&](engine::GameObject& o) {
            found = o.getComponent<DeathFade>();
            return found == nullptr;
        },
        engine::IncludeInactive::Yes);
    return found;
}

float DeathFade::alpha() const {
    auto* img = getComponent<engine::UiImage>();
    return img ? img->color.a : 0.0f;
}

void DeathFade::setAlpha(float a) {
    if (auto* img = getComponent<engine::UiImage>()) img->color.a = std::clamp(a, 0.0f, 1.0f);
}

void DeathFade::begin() {
    if (started_) return;
    started_ = true;
    // Activated before the task starts, since a hidden object's tasks do not keep running.
    gameObject().setActive(true);
    startCoroutine(run());
}

engine::Task DeathFade::run() {
    setAlpha(0);
    float t = 0;
    while (t < duration) {
        co_await engine::nextFrame();
        t += engine::Time::deltaTime();
        // With duration 2, half a second in gives alpha 0.25. A duration of 0 or less skips the
        // loop and goes straight to 1.
        setAlpha(t / std::max(duration, 1e-3f));
    }
    setAlpha(1);
    complete_ = true;
    if (engine::GameObject* gc = engine::findWithTag(names::kGameControllerTag))
        gc->sendMessage("gotLevelEnds", false);
    else
        spdlog::info("kit: the death fade is complete; no game controller to tell");
    // Hidden by a timer, not from inside this task: hiding the object ends its tasks.
    invoke("hideFade", 1.0f);
}

void DeathFade::hideFade() { gameObject().setActive(false); }

const engine::OperationTable& DeathFade::operationTable() {
    static const auto table = engine::OperationTable::of<DeathFade>({
        {"begin", &DeathFade::begin},
        {"hideFade", &DeathFade::hideFade},
    });
    return table;
}

}  // namespace kit

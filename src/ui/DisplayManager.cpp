/*
 * Shows a message on a label at full opacity, holds it for displayTime, then fades it out over
 * fadeTime. DisplayMessage sets the text and restarts the FadeAlpha coroutine through SetAlpha,
 * and each step of the fade reaches the label through applyAlpha. Instance keeps the component it
 * finds in a class-wide handle, so later callers need no search.
 */
#include "ui/DisplayManager.h"
#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace forgeon::ui {

engine::ClassWide<engine::Handle<DisplayManager>> DisplayManager::displayManager;

const engine::OperationTable& DisplayManager::operationTable() {
    static const auto table = engine::OperationTable::of<DisplayManager>({
        {"DisplayMessage", &DisplayManager::DisplayMessage},
        {"SetAlpha", &DisplayManager::SetAlpha},
    });
    return table;
}

DisplayManager* DisplayManager::Instance() {
    if (DisplayManager* d = displayManager.get()) return d;
    DisplayManager* found = nullptr;
    engine::Runtime::current().forEachObject(
        [&](engine::GameObject& o) {
            found = o.getComponent<DisplayManager>();
            // True asks for the next object. Going on after a hit would overwrite found with the
            // next object's null.
            return found == nullptr;
        },
        engine::IncludeInactive::Yes);
    if (!found) {
        spdlog::error("There needs to be one active DisplayManager script on a GameObject in your scene.");
        return nullptr;
    }
    displayManager = found;
    return found;
}

void DisplayManager::DisplayMessage(const std::string& message) {
    if (engine::Label* label = displayText.get()) label->setText(message);
    SetAlpha();
}

void DisplayManager::SetAlpha() {
    // Two fades at once would both write the label's alpha; stopping the old one also gives a new
    // message its whole display time.
    if (fadeAlpha.running()) stopCoroutine(fadeAlpha);
    fadeAlpha = startCoroutine(FadeAlpha());
}

void DisplayManager::applyAlpha(float alpha) {
    engine::Label* label = displayText.get();
    if (!label) return;
    engine::Color c = label->color;
    // The fade may step below zero on its last frame; a colour never leaves 0..1.
    c.a = engine::clamp01(alpha);
    label->color = c;
}

engine::Task DisplayManager::FadeAlpha() {
    float alpha = 1.0f;
    applyAlpha(alpha);
    co_await engine::waitSeconds(displayTime);
    // With fadeTime 2 and frames of 0.5 s, alpha goes 0.75, 0.5, 0.25, 0 and the loop ends. The
    // local alpha is left unclamped; only the label's copy is limited.
    while (alpha > 0.0f) {
        // A fade time of zero would divide by zero; it means "hide at once".
        alpha = fadeTime > 0.0f ? alpha - engine::Time::deltaTime() / fadeTime : 0.0f;
        applyAlpha(alpha);
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
}

}  // namespace forgeon::ui

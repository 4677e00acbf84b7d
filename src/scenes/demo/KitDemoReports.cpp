/*
 * Shows game events as text on labels. The handlers in the operation table, and noteKill, write or
 * append as reports arrive, while lateUpdate refreshes a clock and, during a pause, the time since
 * the pause was reported.
 */
#include "scenes/demo/KitDemoReports.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"

namespace forgeon::scenes {
namespace {
// A handle without an object, or an object without a label, is passed over silently, so labels may
// be left out.
void setText(engine::ObjectHandle& h, const std::string& text) {
    if (auto* o = h.get())
        if (auto* l = o->getComponent<engine::Label>()) l->setText(text);
}
}  // namespace

const engine::OperationTable& KitDemoReports::operationTable() {
    static const auto table = engine::OperationTable::of<KitDemoReports>({
        {"gotLevelEnds", &KitDemoReports::gotLevelEnds},
        {"GotGamePaused", &KitDemoReports::GotGamePaused},
        {"GotEnemyDie", &KitDemoReports::GotEnemyDie},
    });
    return table;
}

void KitDemoReports::append(engine::ObjectHandle& h, const std::string& word) {
    auto* o = h.get();
    auto* l = o ? o->getComponent<engine::Label>() : nullptr;
    if (!l) return;
    l->setText(l->text().empty() ? word : l->text() + " " + word);
}

void KitDemoReports::gotLevelEnds(bool won) { setText(levelEndsText, won ? "won" : "lost"); }
void KitDemoReports::GotGamePaused(bool paused) {
    setText(pausedText, paused ? "yes" : "no");
    paused_ = paused;
    // A further paused report during the same pause restarts the count from zero.
    pausedAt_ = engine::Time::timeAsDouble();
    // lateUpdate leaves this label alone once paused_ is false, so the last value has to be
    // cleared here.
    if (!paused) setText(sincePauseText, "");
}
void KitDemoReports::GotEnemyDie(int index) { append(deathReportsText, std::to_string(index)); }
void KitDemoReports::noteKill(const std::string& name) { append(killsText, name); }

void KitDemoReports::lateUpdate() {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", engine::Time::timeAsDouble());
    setText(clockText, text);
    if (paused_) {
        std::snprintf(text, sizeof text, "%.1f", engine::Time::timeAsDouble() - pausedAt_);
        setText(sincePauseText, text);
    }
}

}  // namespace forgeon::scenes

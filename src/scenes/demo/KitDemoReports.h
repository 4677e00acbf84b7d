#pragma once
// The kit demo scene's stand-ins for the game controller and the spawner: they show on labels what
// the kit reports to them (the lost level, the pause state, the enemies' death reports), so a
// script or a person can see the kit keep its side of the bargain. The clock label shows game time.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace forgeon::scenes {

class KitDemoReports : public engine::Component {
public:
    engine::ObjectHandle levelEndsText;    // "lost" / "won" once the level ended
    engine::ObjectHandle pausedText;       // "yes" / "no"
    engine::ObjectHandle deathReportsText; // the reported indices, in order
    engine::ObjectHandle killsText;        // names added by the enemies' death callbacks
    engine::ObjectHandle clockText;        // game time, one decimal
    engine::ObjectHandle sincePauseText;   // game seconds since the last pause report, while paused

    void gotLevelEnds(bool playerWon);
    void GotGamePaused(bool paused);
    void GotEnemyDie(int index);
    // Called from an enemy's death callback.
    void noteKill(const std::string& name);

    void lateUpdate() override;

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();

private:
    double pausedAt_ = 0;
    bool paused_ = false;
    void append(engine::ObjectHandle& label, const std::string& word);
};

}  // namespace forgeon::scenes

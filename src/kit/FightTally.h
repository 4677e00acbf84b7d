#pragma once
// The counts of one fight that the end of a level shows the player: shots the player's weapons
// fired, how many of them struck a character that can be hurt, and the characters that died.
// Class-wide, as the fire switch is: a play resets it when the player starts the level.

namespace kit {

struct FightTally {
    int shotsFired = 0;
    int shotsHit = 0;  // a shotgun's blast counts once however many pellets struck
    int enemiesBeaten = 0;

    static FightTally& current();
    static void reset() { current() = FightTally{}; }
};

}  // namespace kit

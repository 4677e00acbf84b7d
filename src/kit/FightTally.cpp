/*
 * Keeps a single shared tally, built the first time it is asked for.
 */
#include "kit/FightTally.h"

namespace kit {

FightTally& FightTally::current() {
    static FightTally tally;
    return tally;
}

}  // namespace kit

/*
 * Holds the process-wide checker in a function-local static, which is built on the first call that
 * reaches it.
 */
#include "shell/GameCheck.h"

#include <utility>

namespace forgeon::shell {

namespace {
// Returns a mutable reference, so the setter and the getter work on one object; until something is
// registered it is an empty function.
GameChecker& registered() {
    static GameChecker checker;
    return checker;
}
}  // namespace

void setGameChecker(GameChecker checker) { registered() = std::move(checker); }

const GameChecker& gameChecker() { return registered(); }

}  // namespace forgeon::shell

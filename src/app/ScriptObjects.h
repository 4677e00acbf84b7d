#pragma once
// Finding the objects a script names: "Name" (first in hierarchy order), "A/B/C" (A by name, then
// B and C below it, child by child) and "#K" (the K-th match).

#include <string>
#include <vector>

#include "app/AutomationScript.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace forgeon::app {

// Which objects a command may take.
enum class MatchState {
    ActiveOnly,    // commands that act: only objects active in the hierarchy
    PreferActive,  // checks: the K-th active match, else the K-th match of any state
};

class ScriptObjects {
public:
    // Every object matching the reference, active or not, in hierarchy order (the ordinal is ignored).
    static std::vector<engine::GameObject*> allMatches(const engine::Runtime& runtime, const ObjectRef& ref);

    // The chosen object, or nullptr with `whyNot` saying what was found instead.
    static engine::GameObject* resolve(const engine::Runtime& runtime, const ObjectRef& ref, MatchState state,
                                       std::string& whyNot);

    // "Canvas/Panel/Button2" for messages.
    static std::string pathOf(const engine::GameObject& object);
};

}  // namespace forgeon::app

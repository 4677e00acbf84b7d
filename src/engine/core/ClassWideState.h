#pragma once
// Class-wide values (shared instances, static flags, the working state) outlive a scene and a
// runtime. Every class that holds some registers, beside its values, how they go back to their
// start; `resetClassWideState()` runs every registered reset of the layers linked into the
// program, then resets the engine's own platform services. Tests call it between cases; nothing
// else resets such values.
//
//     // in GameData.cpp, next to the values:
//     [[maybe_unused]] const bool kReset = engine::ClassWideState::add(&GameData::reset);

namespace engine {

class ClassWideState {
public:
    using Reset = void (*)();
    // Adds a reset; gives true so it can initialise a namespace-scope constant.
    static bool add(Reset reset);
};

// Every class-wide value of every linked layer back to its start: the registered resets in
// the order they were added, then preferences, folders, device, folder holds and the atomic
// writer's test failure.
void resetClassWideState();

}  // namespace engine

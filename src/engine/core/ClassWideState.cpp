/*
 * Gathers reset functions in one list and runs them on request, followed by a fixed series of
 * platform resets.
 */
#include "engine/core/ClassWideState.h"

#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TemporarySweep.h"

namespace engine {
namespace {

// Built on first use: registrations run during static initialisation, in any order.
std::vector<ClassWideState::Reset>& resets() {
    static std::vector<ClassWideState::Reset> all;
    return all;
}

}  // namespace

bool ClassWideState::add(Reset reset) {
    // Duplicates are not filtered: a function added twice runs twice.
    resets().push_back(reset);
    return true;
}

void resetClassWideState() {
    // A reset must not call add(), because growing the vector would invalidate this loop.
    for (ClassWideState::Reset reset : resets()) reset();
    Preferences::resetShared();
    Folders::resetForTests();
    Device::resetForTests();
    TemporarySweep::releaseForTests();
    AtomicFile::failAtForTests(AtomicFile::FailStep::None);
}

}  // namespace engine

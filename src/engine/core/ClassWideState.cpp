#include "engine/core/ClassWideState.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Built on first use: registrations run during static initialisation, in any order, and the
// lists outlive every holder constructed after them.
std::vector<ClassWideState::Reset>& resets() {
    static std::vector<ClassWideState::Reset> all;
    return all;
}

std::vector<ClassWideState::Reset>& serviceResets() {
    static std::vector<ClassWideState::Reset> all;
    return all;
}

std::vector<ClassWideValue*>& values() {
    static std::vector<ClassWideValue*> all;
    return all;
}

}  // namespace

bool ClassWideState::add(Reset reset) {
    // Duplicates are not filtered: a function added twice runs twice.
    resets().push_back(reset);
    return true;
}

bool ClassWideState::addService(Reset reset) {
    serviceResets().push_back(reset);
    return true;
}

ClassWideValue::ClassWideValue() { values().push_back(this); }

ClassWideValue::~ClassWideValue() { std::erase(values(), this); }

void resetClassWideState() {
    for (ClassWideValue* value : values()) value->restart();
    for (ClassWideState::Reset reset : resets()) reset();
    for (ClassWideState::Reset reset : serviceResets()) reset();
}

}  // namespace engine

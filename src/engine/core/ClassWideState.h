#pragma once
// Class-wide values (shared instances, static flags, the working state) outlive a scene and a
// runtime. Each one is held in a `ClassWide<T>`, which remembers the value it started with and
// registers itself when it is constructed, so `resetClassWideState()` puts every one of them back
// with nothing to list by hand. Tests call it between cases; nothing else resets such values.
//
//     // in ReleasedMode.h and ReleasedMode.cpp:
//     static engine::ClassWide<bool> isRelesedGame;
//     engine::ClassWide<bool> ReleasedMode::isRelesedGame{true};
//
// Work that is more than values going back (closing a cache, letting a folder go) registers a
// function beside it:
//
//     [[maybe_unused]] const bool kReset = engine::ClassWideState::add(&Preferences::resetShared);

#include <type_traits>
#include <utility>

namespace engine {

class ClassWideState {
public:
    using Reset = void (*)();
    // Adds a reset; gives true so it can initialise a namespace-scope constant.
    static bool add(Reset reset);
    // Adds a reset of a service the others may still use while they reset (preferences,
    // folders): these run after every other one.
    static bool addService(Reset reset);
};

// Every class-wide value of every linked part back to its start: every held value first, then
// the registered resets in the order they were added, then the services' resets.
void resetClassWideState();

// What every holder is to the reset: registered for its whole life.
class ClassWideValue {
public:
    ClassWideValue(const ClassWideValue&) = delete;
    ClassWideValue& operator=(const ClassWideValue&) = delete;

protected:
    ClassWideValue();
    ~ClassWideValue();
    virtual void restart() = 0;
    friend void resetClassWideState();
};

template <typename T, bool = std::is_class_v<T>>
class ClassWide;

// A class-wide object (text, list, handle): used as the object itself.
template <typename T>
class ClassWide<T, true> : public T, private ClassWideValue {
public:
    ClassWide() : T(), start_() {}
    explicit ClassWide(T start) : T(start), start_(std::move(start)) {}
    ClassWide& operator=(const ClassWide& other) {
        T::operator=(static_cast<const T&>(other));
        return *this;
    }
    using T::operator=;

private:
    void restart() override { T::operator=(start_); }
    const T start_;
};

// A class-wide number or flag: converts to and assigns from the value.
template <typename T>
class ClassWide<T, false> : private ClassWideValue {
public:
    explicit ClassWide(T start = T{}) : value_(start), start_(start) {}
    ClassWide& operator=(const ClassWide& other) {
        value_ = other.value_;
        return *this;
    }
    ClassWide& operator=(T value) {
        value_ = value;
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }

private:
    void restart() override { value_ = start_; }
    T value_;
    const T start_;
};

}  // namespace engine

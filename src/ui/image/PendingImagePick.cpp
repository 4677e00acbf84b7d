#include "ui/image/PendingImagePick.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace forgeon::ui {

namespace {

struct Waiting {
    engine::ObjectHandle receiver;
    std::function<void()> onSettled;
    bool active = false;
};

Waiting& waiting() {
    static Waiting w;
    return w;
}

// Ends the waiting pick and returns its receiver (nullptr when none waits or it is gone).
engine::GameObject* settle() {
    Waiting& w = waiting();
    if (!w.active) return nullptr;
    engine::GameObject* receiver = w.receiver.get();
    std::function<void()> settled = std::move(w.onSettled);
    w = Waiting{};
    // Closing the panel may destroy objects; the receiver is resolved before.
    if (settled) settled();
    return receiver;
}

engine::Status deliver(const char* operation, const std::string& argument) {
    if (!waiting().active) return engine::Status::failure("no image pick is waiting for an answer");
    engine::GameObject* receiver = settle();
    if (!receiver || receiver->isDestroyed()) return engine::Status::failure("the image picker is gone");
    receiver->sendMessage(operation, argument);
    return engine::Status::success();
}

}  // namespace

void PendingImagePick::begin(engine::ObjectHandle receiver, std::function<void()> onSettled) {
    if (pending()) {
        // A second pick while one waits: the first one ends as cancelled, so its panel closes.
        // A first picker that is gone already has no panel to close, so its refusal is no news.
        [[maybe_unused]] const engine::Status told = fail("the pick was replaced by a new one");
    }
    clear();
    Waiting& w = waiting();
    w.receiver = receiver;
    w.onSettled = std::move(onSettled);
    w.active = true;
}

bool PendingImagePick::pending() {
    const Waiting& w = waiting();
    return w.active && w.receiver.get() != nullptr && !w.receiver.get()->isDestroyed();
}

engine::Status PendingImagePick::answer(const std::string& path) { return deliver("OnComplete", path); }

engine::Status PendingImagePick::fail(const std::string& message) { return deliver("OnFailure", message); }

void PendingImagePick::clear() { waiting() = Waiting{}; }

}  // namespace forgeon::ui

#pragma once
// The one pick that waits for an answer, shared by the file chooser panel and the automation
// command `pick PATH`, so a script can answer a pick in a window as well as in a headless run.

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Result.h"

namespace forgeon::ui {

class PendingImagePick {
public:
    // Waits for an answer for `receiver` (the picker's object). `onSettled` runs once when the pick
    // is answered, failed or replaced (the panel closes itself there). A pick that still waits is
    // replaced: it is told it was cancelled.
    static void begin(engine::ObjectHandle receiver, std::function<void()> onSettled = {});
    // True while a pick waits and its picker object still exists.
    static bool pending();
    // Delivers `path` to "OnComplete" of the waiting picker. Fails when no pick waits.
    static engine::Status answer(const std::string& path);
    // Delivers `message` to "OnFailure" of the waiting picker. Fails when no pick waits.
    static engine::Status fail(const std::string& message);
    // Forgets the waiting pick without answering it (a new run or test).
    static void clear();
};

}  // namespace forgeon::ui

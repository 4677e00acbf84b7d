/*
 * Sends clipboard text through the installed reader and writer, or keeps it in a string when none
 * is set, choosing separately for each direction at every call.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/ClassWideState.h"

namespace engine {

namespace {

struct ClipboardState {
    std::string kept;  // the in-process clipboard
    Clipboard::Reader reader;
    Clipboard::Writer writer;
};

ClipboardState& state() {
    static ClipboardState s;
    return s;
}

void resetClipboard() { state() = ClipboardState{}; }

// Initialising this constant registers the reset; its value is not needed.
[[maybe_unused]] const bool kReset = ClassWideState::add(&resetClipboard);

}  // namespace

std::string Clipboard::text() { return state().reader ? state().reader() : state().kept; }

void Clipboard::setText(std::string_view text) {
    if (state().writer)
        state().writer(text);
    else
        state().kept = std::string(text);
}

void Clipboard::install(Reader reader, Writer writer) {
    state().reader = std::move(reader);
    state().writer = std::move(writer);
}

}  // namespace engine

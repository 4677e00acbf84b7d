#pragma once
// The system clipboard for text. A window installs the desktop's clipboard; without one (headless
// runs, tests) the text is kept inside the process, so copy and paste behave the same everywhere.
//
//     engine::Clipboard::setText("Forest Run");
//     std::string pasted = engine::Clipboard::text();

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Clipboard {
public:
    using Reader = std::function<std::string()>;
    using Writer = std::function<void(std::string_view)>;

    static std::string text();
    static void setText(std::string_view text);
    // The desktop's clipboard while a window is open; empty functions go back to the in-process one.
    static void install(Reader reader, Writer writer);
};

}  // namespace engine

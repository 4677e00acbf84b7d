// Automation scripts are outside text: parsing any bytes with the built-in command table must end
// in commands or a line-numbered error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static forgeon::app::ScriptHost host;  // the handlers never run: parsing only
    static forgeon::app::ScriptRunner runner = [] {
        forgeon::app::ScriptRunner r;
        forgeon::app::ScriptCommands::install(r, host);
        return r;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!runner.load(text) && (!runner.error() || runner.error()->line < 0)) __builtin_trap();
    return 0;
}

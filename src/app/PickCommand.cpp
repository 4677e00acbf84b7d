/*
 * Registers `pick`, which makes the given path absolute and hands it to PendingImagePick; an empty
 * path, the lack of a waiting pick or a refused answer fails the command.
 */
#include "app/PickCommand.h"

#include <filesystem>
#include <system_error>

#include "ui/image/PendingImagePick.h"

using namespace forgeon::ui;

namespace forgeon::app {

void PickCommand::install(ScriptRunner& runner) {
    runner.addCommand({"pick", {{ArgKind::RestRaw, {}, "PATH"}}}, [](const ScriptCommand& c) {
        const std::string& written = c.text(0);
        if (written.empty()) return CommandStep::fail("pick needs the path of a picture file");
        if (!PendingImagePick::pending()) return CommandStep::fail("no image pick is waiting for an answer");
        // A picker reports a full path; a relative one is taken from the working folder.
        std::error_code ec;
        std::filesystem::path path = std::filesystem::absolute(written, ec);
        // The error-code overload reports failure without throwing, and the path then goes on as
        // written.
        if (ec) path = written;
        engine::Status s = PendingImagePick::answer(path.lexically_normal().string());
        if (!s) return CommandStep::fail(s.error());
        return CommandStep::done();
    });
}

}  // namespace forgeon::app

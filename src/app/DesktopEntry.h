#pragma once
// The released game in the player's application menu: the bundle carries `<bundle name>.desktop`
// and `icon.png`; `play --install-desktop-entry` writes an entry that starts this bundle folder's
// launcher into $XDG_DATA_HOME/applications (no root needed) and `--uninstall-desktop-entry`
// removes it again.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/ReleasedBundle.h"
#include "engine/core/Result.h"

namespace forgeon::app {

class DesktopEntry {
public:
    static constexpr std::string_view kIconFile = "icon.png";

    // The entry text: `exec` and `icon` as given (relative in the bundle, absolute once installed).
    static std::string text(std::string_view gameName, std::string_view exec, std::string_view icon);
    // A value of a string key: control characters dropped, backslashes and line breaks escaped.
    static std::string escapeValue(std::string_view value);
    // A program path as one argument of Exec: quoted, with `"`, `` ` ``, `$` and `\` escaped.
    static std::string quoteExecArgument(std::string_view path);

    // $XDG_DATA_HOME/applications/forgeon-<folder name>.desktop for this game.
    static std::filesystem::path installedPath(const ReleasedBundle& bundle);
    // Writes the installed entry for the bundle at `bundleFolder`; returns its path.
    static engine::Result<std::filesystem::path> install(const ReleasedBundle& bundle,
                                                         const std::filesystem::path& bundleFolder);
    // Removes it; returns its path (nothing to remove is no error).
    static engine::Result<std::filesystem::path> uninstall(const ReleasedBundle& bundle);
};

}  // namespace forgeon::app

/*
 * Builds the text of a desktop menu entry and puts it into, or takes it out of, the player's
 * applications folder. Installing checks the bundle's path and launcher first, then escapes the
 * paths, hands them to the text builder and writes the result atomically. Nothing records an
 * installation: removal works out the same path again from the bundle's folder name.
 */
#include "app/DesktopEntry.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"

namespace forgeon::app {

namespace fs = std::filesystem;

std::string DesktopEntry::escapeValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        // Line breaks and tabs are tested first, since the range check below would drop them as
        // control characters. The cast keeps UTF-8 bytes from 0x80 up, which a signed char would
        // compare as negative.
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    }
    return out;
}

// Escaping takes two passes, the quoting first and the string value second: /a$b%c becomes
// "/a\$b%c" and then "/a\\$b%%c".
std::string DesktopEntry::quoteExecArgument(std::string_view path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    // Exec is itself a string value: its backslashes are escaped once more; "%" is a field code.
    std::string value;
    for (char c : out) {
        if (c == '\\') value += "\\\\";
        else if (c == '%') value += "%%";
        else value += c;
    }
    return value;
}

// Only the game name is escaped here; exec and icon must arrive already escaped, or a line break
// in them would start a new key.
std::string DesktopEntry::text(std::string_view gameName, std::string_view exec, std::string_view icon) {
    std::string t = "[Desktop Entry]\nType=Application\n";
    t += "Name=" + escapeValue(gameName) + "\n";
    t += "Comment=" + escapeValue(std::string(gameName) + ", a first-person shooter made with Forgeon") + "\n";
    t += "Exec=" + std::string(exec) + "\n";
    t += "Icon=" + std::string(icon) + "\n";
    t += "Terminal=false\nCategories=Game;ActionGame;\n";
    return t;
}

fs::path DesktopEntry::installedPath(const ReleasedBundle& bundle) {
    // The engine's data default is <XDG_DATA_HOME>/forgeon; the menu's entries live beside it.
    return engine::Folders::defaultDataFolder().parent_path() / "applications" /
           ("forgeon-" + bundle.folderName() + ".desktop");
}

engine::Result<fs::path> DesktopEntry::install(const ReleasedBundle& bundle, const fs::path& bundleFolder) {
    using R = engine::Result<fs::path>;
    std::error_code ec;
    const fs::path folder = fs::absolute(bundleFolder, ec).lexically_normal();
    for (char c : folder.string())
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return R::failure("the bundle's path holds a control character; a menu entry cannot start it");
    const fs::path launcher = folder / "play";
    if (!fs::is_regular_file(launcher, ec)) return R::failure(folder.string() + " has no launcher \"play\"");
    const fs::path icon = folder / kIconFile;
    const fs::path entry = installedPath(bundle);
    fs::create_directories(entry.parent_path(), ec);
    if (ec) return R::failure("cannot create " + entry.parent_path().string() + ": " + ec.message());
    // An icon path is a plain string value; a missing icon leaves the menu's generic one.
    const std::string iconValue = fs::is_regular_file(icon, ec) ? escapeValue(icon.string()) : std::string("applications-games");
    const std::string body = text(bundle.gameName, quoteExecArgument(launcher.string()), iconValue);
    engine::AtomicWriteOptions options;
    options.mode = 0644;
    if (auto s = engine::AtomicFile::write(entry, body, options); !s) return R::failure(s.error());
    return entry;
}

engine::Result<fs::path> DesktopEntry::uninstall(const ReleasedBundle& bundle) {
    const fs::path entry = installedPath(bundle);
    std::error_code ec;
    // Removing a file that does not exist leaves ec clear, so a repeated uninstall succeeds.
    fs::remove(entry, ec);
    if (ec) return engine::Result<fs::path>::failure("cannot remove " + entry.string() + ": " + ec.message());
    return entry;
}

}  // namespace forgeon::app

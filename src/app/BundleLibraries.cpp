/*
 * Works out which shared libraries and fonts a released program must bring along, and copies them
 * with their licence texts into a staged bundle. Two views of the dependencies are combined: ldd
 * says where the loader finds each library, and patchelf says which names a single file asks for
 * itself. The walk follows the second view from the program outwards, looks paths up in the first,
 * and stops at base system libraries. External tools do the inspecting and rewriting, and the
 * first failure ends the work, which can leave a partly filled bundle folder.
 */
#include "app/BundleLibraries.h"

#include <algorithm>
#include <iterator>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "app/BundleWriter.h"
#include "app/ToolProcess.h"
#include "frontend/FontSet.h"

namespace forgeon::app {
namespace {

namespace fs = std::filesystem;

// Sonames (the part before ".so") of the base system's libraries. A library reached only
// through one of these is the base system's own business and is not followed.
constexpr std::string_view kBaseExact[] = {
    // the C library, its loader and its parts
    "ld-linux-x86-64", "libc", "libm", "libmvec", "libdl", "libpthread", "librt", "libresolv", "libutil",
    "libanl",
    // the C++ runtime, which the graphics driver itself links: a second copy would clash with it
    "libstdc++", "libgcc_s",
    // the OpenGL, EGL and GBM driver
    "libGL", "libGLX", "libGLdispatch", "libOpenGL", "libEGL", "libGLESv2", "libgbm",
    // sound
    "libasound", "libpulse", "libpulse-simple"};
// Families by prefix: the kernel's graphics interface, the X11 and Wayland client libraries.
constexpr std::string_view kBasePrefixes[] = {"libdrm", "libX", "libxcb", "libwayland-", "libxshmfence", "libxkbcommon"};

// "libSDL2-2.0.so.0" gives "libSDL2-2.0". Without ".so", find returns npos and substr keeps the
// whole name.
std::string stem(std::string_view soname) {
    const auto dot = soname.find(".so");
    return std::string(soname.substr(0, dot));
}

// Runs a tool and maps its three outcomes to a Result: its output, a message naming the absent
// tool, or the reason it failed. args must not be empty, as args[0] names the tool.
engine::Result<std::string> captured(const std::vector<std::string>& args, bool quiet = false) {
    std::string out, why;
    switch (ToolProcess::capture(args, out, why, quiet)) {
        case ToolRun::Done: return out;
        case ToolRun::Missing: return engine::Result<std::string>::failure(args[0] + " is not installed; the bundle needs it");
        case ToolRun::Failed: break;
    }
    return engine::Result<std::string>::failure(why);
}

// The counterpart of captured() for tools run for their effect, whose output is not needed.
engine::Status ran(const std::vector<std::string>& args) {
    std::string why;
    switch (ToolProcess::run(args, why)) {
        case ToolRun::Done: return {};
        case ToolRun::Missing: return engine::Status::failure(args[0] + " is not installed; the bundle needs it");
        case ToolRun::Failed: break;
    }
    return engine::Status::failure(why);
}

// Gives only the names the file itself asks for, not those its libraries load in turn, so carry()
// can tell who needs what. A file that needs nothing yields an empty list, which is not an error.
engine::Result<std::vector<std::string>> neededBy(const fs::path& file) {
    auto out = captured({"patchelf", "--print-needed", file.string()});
    if (!out) return engine::Result<std::vector<std::string>>::failure(out.error());
    std::vector<std::string> names;
    std::istringstream lines(*out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// What the program's own libraries do for the game (those they load in turn say who needs them).
std::string roleOf(std::string_view soname) {
    // The first matching prefix wins, so order matters: "libzip" has to stand before "libz", or
    // libzip.so would be described as compressed data.
    static const std::pair<std::string_view, std::string_view> roles[] = {
        {"libSDL2", "the window, input and sound output"}, {"libepoxy", "OpenGL function loading"},
        {"libstb", "picture decoding"}, {"libfribidi", "right-to-left text"}, {"libzip", "game archives"},
        {"libz", "compressed data"}, {"libDetour", "enemies' paths"}, {"libRecast", "enemies' paths"},
        {"libBullet", "physics"}, {"libLinearMath", "physics"}, {"libopenal", "positional sound"},
        {"libspdlog", "the log"}, {"libfmt", "text formatting"}, {"libcurl", "web requests"},
        {"libcrypto", "secure connections"}, {"libssl", "secure connections"}, {"libasan", "the sanitizer build's checks"},
        {"libubsan", "the sanitizer build's checks"}};
    for (const auto& [prefix, role] : roles)
        if (soname.rfind(prefix, 0) == 0) return std::string(role);
    return "the game";
}

// The fonts the interface draws with, under the names the released run looks for.
std::vector<std::pair<fs::path, std::string>> interfaceFonts() {
    const frontend::FontPaths system;
    return {{system.latin, "the interface's text"},
            {system.latinBold, "the interface's bold text"},
            {system.cjk, "Chinese and Japanese captions"}};
}

}  // namespace

// The first list needs an exact match, since as prefixes "libc" would also claim libcurl and
// libcrypto, which must travel. The second list matches whole families: "libX11.so.6" becomes
// "libX11" and matches "libX".
bool BundleLibraries::isBaseSystem(std::string_view soname) {
    const std::string s = stem(soname);
    if (std::find(std::begin(kBaseExact), std::end(kBaseExact), s) != std::end(kBaseExact)) return true;
    return std::any_of(std::begin(kBasePrefixes), std::end(kBasePrefixes),
                       [&](std::string_view p) { return s.rfind(p, 0) == 0; });
}

engine::Result<std::vector<SharedLibrary>> BundleLibraries::resolve(const fs::path& program) {
    using R = engine::Result<std::vector<SharedLibrary>>;
    auto out = captured({"ldd", program.string()});
    if (!out) return R::failure(out.error());
    std::vector<SharedLibrary> found;
    std::istringstream lines(*out);
    for (std::string line; std::getline(lines, line);) {
        // "\tlibSDL2-2.0.so.0 => /lib/x86_64-linux-gnu/libSDL2-2.0.so.0 (0x00007f...)"
        const auto arrow = line.find(" => ");
        if (arrow == std::string::npos) continue;  // the vDSO and the loader itself
        std::string soname = line.substr(0, arrow);
        soname.erase(0, soname.find_first_not_of(" \t"));
        std::string rest = line.substr(arrow + 4);
        // Tested before the rest is taken for a path; otherwise "not found" would be recorded as
        // the library's location.
        if (rest.rfind("not found", 0) == 0) return R::failure("the loader finds no " + soname + " for " + program.string());
        // Drops the load address: "/lib/libz.so.1 (0x7f00)" becomes "/lib/libz.so.1". With no
        // address the text stays whole.
        rest = rest.substr(0, rest.find(" ("));
        found.push_back({soname, fs::path(rest)});
    }
    return found;
}

engine::Result<std::string> BundleLibraries::owningPackage(const fs::path& file) {
    using R = engine::Result<std::string>;
    // The package database may name the file under /lib or /usr/lib (merged /usr), and either the
    // soname link or the file it points to.
    std::vector<std::string> candidates{file.string()};
    std::error_code ec;
    // If the path cannot be resolved, the search goes on with the name as given.
    const fs::path real = fs::canonical(file, ec);
    if (!ec) candidates.push_back(real.string());
    // n is fixed before the loop, so the names appended here are not expanded again.
    // "/usr/lib/libz.so.1" adds "/lib/libz.so.1", and the reverse. c must not be used after
    // push_back, which may move the strings.
    for (std::size_t i = 0, n = candidates.size(); i < n; ++i) {
        const std::string& c = candidates[i];
        if (c.rfind("/usr/", 0) == 0) candidates.push_back(c.substr(4));
        else candidates.push_back("/usr" + c);
    }
    std::string lastProblem;
    for (const std::string& c : candidates) {
        // Most names are not the database's: their refusals are expected, not shown.
        auto out = captured({"dpkg-query", "-S", c}, true);
        if (!out) {
            lastProblem = out.error();
            continue;
        }
        // "libsdl2-2.0-0:amd64: /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0"
        const std::string package = out->substr(0, out->find_first_of(":,\n"));
        // Cutting at the first colon or comma drops the architecture and any further owners:
        // "libsdl2-2.0-0:amd64: ..." gives "libsdl2-2.0-0", the form carry() needs to find the
        // licence folder.
        if (!package.empty()) return package;
    }
    return R::failure("no Debian package owns " + file.string() + (lastProblem.empty() ? "" : " (" + lastProblem + ")"));
}

// Expects the program already staged at root/bin/forgeon, since only its run path is set here. The
// result lists libraries in the order they were reached, then the fonts; the program is not in it.
engine::Result<std::vector<CarriedFile>> BundleLibraries::carry(const fs::path& program, const fs::path& root) {
    using R = engine::Result<std::vector<CarriedFile>>;
    auto all = resolve(program);
    if (!all) return R::failure(all.error());
    std::map<std::string, fs::path> where;
    for (const SharedLibrary& lib : *all) where.emplace(lib.soname, lib.path);

    std::vector<CarriedFile> carried;
    std::error_code ec;
    fs::create_directories(root / "lib", ec);
    fs::create_directories(root / "licenses", ec);
    fs::create_directories(root / "share" / "forgeon" / "fonts", ec);
    if (ec) return R::failure("cannot create the bundle's folders in " + root.string() + ": " + ec.message());

    // From the program outwards, stopping at the base system.
    std::set<std::string> seen;
    std::deque<std::pair<fs::path, std::string>> queue{{program, ""}};  // who loads it: "" for the program
    while (!queue.empty()) {
        // Copied out of the queue rather than referenced, because pop_front destroys the element.
        const auto [file, user] = queue.front();
        queue.pop_front();
        auto needed = neededBy(file);
        if (!needed) return R::failure(needed.error());
        for (const std::string& soname : *needed) {
            // Base libraries are skipped without being queued, so nothing is carried on their
            // account. insert() fails for a soname met before: if two libraries need the same
            // third one, it is carried once and credited to the first that asked, which also ends
            // dependency cycles.
            if (isBaseSystem(soname) || !seen.insert(soname).second) continue;
            const auto at = where.find(soname);
            if (at == where.end()) return R::failure("the loader did not say where " + soname + " is");
            const fs::path target = root / "lib" / soname;
            // canonical follows the soname link to the real file, while the copy is named after
            // the soname, the name the loader will look for.
            if (auto s = BundleWriter::copyStripped(fs::canonical(at->second, ec), target); !s) return R::failure(s.error());
            fs::permissions(target, static_cast<fs::perms>(0644), ec);
            // The loader replaces $ORIGIN with the folder of the file holding the run path, so
            // carried libraries find one another in lib/ wherever the bundle is unpacked.
            if (auto s = ran({"patchelf", "--set-rpath", "$ORIGIN", target.string()}); !s) return R::failure(s.error());
            // Asked for the installed path, as the package database knows nothing of the copy in
            // the bundle.
            auto package = owningPackage(at->second);
            if (!package) return R::failure(package.error());
            const std::string why = user.empty() ? "loaded by the game for " + roleOf(soname) : "loaded by " + user;
            carried.push_back({fs::path("lib") / soname, *package, why});
            // The installed file is queued with its soname as the next user, so what it needs is
            // listed as "loaded by libSDL2-2.0.so.0", for example.
            queue.emplace_back(at->second, soname);
        }
    }
    // The program sits in bin/, so its run path goes up one folder and into lib/.
    if (auto s = ran({"patchelf", "--set-rpath", "$ORIGIN/../lib", (root / "bin" / "forgeon").string()}); !s)
        return R::failure(s.error());

    for (const auto& [font, why] : interfaceFonts()) {
        const fs::path inBundle = fs::path("share") / "forgeon" / "fonts" / font.filename();
        fs::copy_file(font, root / inBundle, fs::copy_options::overwrite_existing, ec);
        // Checked at once, because the permissions call below reuses ec and would overwrite the
        // copy's error.
        if (ec) return R::failure("cannot copy the font " + font.string() + ": " + ec.message());
        fs::permissions(root / inBundle, static_cast<fs::perms>(0644), ec);
        auto package = owningPackage(font);
        if (!package) return R::failure(package.error());
        carried.push_back({inBundle, *package, why});
    }

    // A set, so a package that supplied several files has its licence copied once.
    std::set<std::string> packages;
    for (const CarriedFile& f : carried) packages.insert(f.package);
    for (const std::string& package : packages) {
        const fs::path copyright = fs::path("/usr/share/doc") / package / "copyright";
        const fs::path to = root / "licenses" / (package + ".copyright");
        fs::copy_file(copyright, to, fs::copy_options::overwrite_existing, ec);
        // A missing licence text fails the whole bundle, so a successful result means each carried
        // file's package has one in licenses/.
        if (ec) return R::failure("no licence text for " + package + " (" + copyright.string() + "): " + ec.message());
        fs::permissions(to, static_cast<fs::perms>(0644), ec);
    }
    return carried;
}

}  // namespace forgeon::app

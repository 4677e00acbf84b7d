#pragma once
// What a released bundle carries so that it runs on a desktop that has only the base system: the
// shared libraries of the program that such a desktop lacks (into `lib/`, found through `$ORIGIN`
// run paths), the fonts the interface draws with (into `share/forgeon/fonts/`) and the licence
// text of each Debian package either comes from (into `licenses/`).
//
// The base system a player needs (docs/released-bundle.md): the C library and the loader, the C++
// runtime the graphics driver itself links, the OpenGL/EGL/GBM driver with DRM, the X11 and
// Wayland client libraries and the ALSA and PulseAudio client libraries. Everything else travels.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace forgeon::app {

struct SharedLibrary {
    std::string soname;             // the name the program asks for ("libSDL2-2.0.so.0")
    std::filesystem::path path;     // where the loader found it on this machine
};

struct CarriedFile {
    std::filesystem::path inBundle;  // relative to the bundle folder
    std::string package;             // the Debian package it comes from
    std::string why;                 // what the game needs it for
};

class BundleLibraries {
public:
    // True for a library of the base system (by its soname), which the bundle leaves to the desktop.
    static bool isBaseSystem(std::string_view soname);

    // Every shared library `program` loads, directly or through another one, as the loader of this
    // machine resolves them (`ldd`, run without a shell). A library the loader cannot find is an error.
    static engine::Result<std::vector<SharedLibrary>> resolve(const std::filesystem::path& program);

    // The Debian package that installed `file` (`dpkg-query -S`), or an error.
    static engine::Result<std::string> owningPackage(const std::filesystem::path& file);

    // Copies into the staged bundle at `root` the libraries `program` needs beyond the base system
    // (debug sections stripped), sets the run paths of `root/bin/forgeon` ($ORIGIN/../lib) and of
    // every carried library ($ORIGIN) with patchelf, copies the interface fonts, and writes
    // `licenses/<package>.copyright` for every package a carried file comes from. Returns the list
    // of what was carried.
    static engine::Result<std::vector<CarriedFile>> carry(const std::filesystem::path& program,
                                                          const std::filesystem::path& root);
};

}  // namespace forgeon::app

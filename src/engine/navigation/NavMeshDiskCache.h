#pragma once
// Built navigation meshes kept on disk by the digest of their geometry and settings, so the first
// start of an environment in a new process does not build its mesh again. One file per mesh,
// "<digest>.navmesh", written atomically; a file that is short, too long, or fails its checksum is
// ignored (and replaced by the next build), never trusted.
//
// The folder is $FORGEON_CACHE_DIR/navmesh, else $XDG_CACHE_HOME/forgeon/navmesh, else
// ~/.cache/forgeon/navmesh; setFolder({}) turns the disk cache off.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class NavMeshDiskCache {
public:
    static std::filesystem::path folder();
    static void setFolder(std::filesystem::path folder);
    // Back to the folder from the environment (tests).
    static void resetFolder();

    // The mesh bytes stored under `key`, or nullptr when there are none or they are damaged.
    static std::shared_ptr<const std::vector<unsigned char>> load(std::uint64_t key);
    // Stores the bytes; a failure is logged and otherwise ignored (the cache is only a shortcut).
    static void store(std::uint64_t key, const std::vector<unsigned char>& bytes);

    // The file layout, exposed for tests of damaged files.
    static std::filesystem::path fileFor(std::uint64_t key);
    static std::vector<unsigned char> encode(std::uint64_t key, const std::vector<unsigned char>& bytes);
    static std::shared_ptr<const std::vector<unsigned char>> decode(std::uint64_t key, const std::vector<unsigned char>& file);
};

}  // namespace engine

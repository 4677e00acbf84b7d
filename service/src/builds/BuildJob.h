#pragma once
// A build job: what the service does with one recorded build request.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forgeon::service {

// Where a job stands. Queued and the two running states move on; the last three are ends.
enum class BuildState {
    Queued,    // waiting for a worker of its platform
    Checking,  // claimed: the worker checks the uploaded archive and starts the builder
    Building,  // the builder runs (it unpacks, checks the game, then writes the bundle)
    Ready,     // the bundle is stored and served
    Failed,    // faults say why
    Waiting    // no builder for the request's platform on this service
};

// The names stored and listed ("queued", "checking", ...).
const char* buildStateName(BuildState state);
std::optional<BuildState> buildStateFromName(std::string_view name);

// The platforms the builder can make here (the desktop bundle and the browser build); the others
// wait for a builder of their own.
inline constexpr std::array<std::string_view, 2> buildablePlatforms{"LINUX", "WEB"};
bool isBuildablePlatform(std::string_view platform);

// The value of the description's leading "TYPE=" piece when it is one of the known platforms
// (APK, WIN, MAC, IOS, LINUX, WEB); nothing otherwise.
std::optional<std::string> platformOfDescription(std::string_view description);

// The description as it may be shown to anyone: the requester's public address in its "IPADDR="
// piece is replaced by "(not listed)".
std::string publicDescription(std::string_view description);

// A job with the fields of its request that building, listing and mailing need.
struct BuildJob {
    std::int64_t id = 0;         // the build request's id
    std::string player;          // the request's player name
    std::string game;            // gameName
    std::string uniqueId;
    std::string description;
    std::string email;           // never listed; the second mail goes there
    std::string dataFileName;    // the archive's announced name
    std::string archiveVersion;  // the kept upload's token, empty when none was tied to the request
    std::string platform;        // empty when the description names none
    BuildState state = BuildState::Queued;
    std::vector<std::string> faults;  // why it failed, one line each
    std::string bundle;          // the bundle's file name once ready
};

// How a new request starts: its state and, when it cannot be built, the lines that say why.
struct InitialBuildState {
    BuildState state = BuildState::Queued;
    std::vector<std::string> faults;
};
InitialBuildState initialBuildState(std::string_view description, bool archiveUploaded, std::string_view dataFileName);

}  // namespace forgeon::service

/*
 * Turns a request's description text into the facts a build job starts from, and maps job states
 * to their stored names and back. initialBuildState brings these together: it reads the platform
 * with platformOfDescription, tests it with isBuildablePlatform and picks the first state. The
 * functions work on constant tables and keep no state, so they need no call order and no lock.
 */
#include "builds/BuildJob.h"

#include <array>
#include <utility>

namespace forgeon::service {

namespace {

// Both directions of the lookup read this table; a state without a row would be named "queued".
constexpr std::array<std::pair<BuildState, const char*>, 6> stateNames{{
    {BuildState::Queued, "queued"},
    {BuildState::Checking, "checking"},
    {BuildState::Building, "building"},
    {BuildState::Ready, "ready"},
    {BuildState::Failed, "failed"},
    {BuildState::Waiting, "waiting"},
}};

constexpr std::array<std::string_view, 6> knownPlatforms{"APK", "WIN", "MAC", "IOS", "LINUX", "WEB"};

}  // namespace

bool isBuildablePlatform(std::string_view platform) {
    for (auto buildable : buildablePlatforms)
        if (platform == buildable) return true;
    return false;
}

const char* buildStateName(BuildState state) {
    for (const auto& [s, name] : stateNames)
        if (s == state) return name;
    return "queued";
}

std::optional<BuildState> buildStateFromName(std::string_view name) {
    for (const auto& [s, n] : stateNames)
        if (name == n) return s;
    return std::nullopt;
}

std::optional<std::string> platformOfDescription(std::string_view description) {
    constexpr std::string_view key = "TYPE=";
    if (description.substr(0, key.size()) != key) return std::nullopt;
    const auto rest = description.substr(key.size());
    // Without a '$' find gives npos and substr takes the whole rest, so "TYPE=WEB$A=1" and
    // "TYPE=WEB" both give "WEB".
    const auto value = rest.substr(0, rest.find('$'));
    for (auto platform : knownPlatforms)
        if (value == platform) return std::string(platform);
    return std::nullopt;
}

std::string publicDescription(std::string_view description) {
    constexpr std::string_view key = "$IPADDR=";
    const auto at = description.find(key);
    if (at == std::string_view::npos) return std::string(description);
    const auto valueStart = at + key.size();
    // The '$' that ends the value is kept: "A$IPADDR=n$B" becomes "A$IPADDR=(not listed)$B".
    const auto valueEnd = description.find('$', valueStart);
    std::string shown(description.substr(0, valueStart));
    shown += "(not listed)";
    if (valueEnd != std::string_view::npos) shown += description.substr(valueEnd);
    return shown;
}

InitialBuildState initialBuildState(std::string_view description, bool archiveUploaded, std::string_view dataFileName) {
    // The upload is tested before the platform, so a request that lacks both reports only the
    // missing archive.
    if (!archiveUploaded)
        return {BuildState::Failed,
                {"no archive named " + std::string(dataFileName) +
                 " was uploaded from the requester's address before the request; upload it, then send the request again"}};
    const auto platform = platformOfDescription(description);
    if (!platform)
        return {BuildState::Failed,
                {"the description names no known platform: it must start with TYPE=APK, TYPE=WIN, TYPE=MAC, TYPE=IOS, "
                 "TYPE=LINUX or TYPE=WEB"}};
    if (!isBuildablePlatform(*platform)) return {BuildState::Waiting, {}};
    return {BuildState::Queued, {}};
}

}  // namespace forgeon::service

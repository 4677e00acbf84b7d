#pragma once
// Installation settings: one JSON file `settings.json` in the configuration folder, every key
// overridable by an environment variable FORGEON_<KEY> (upper case, "." as "_").
//
// Secrets (passwords, the translation key) live only here and in that file; nothing in this
// class ever logs or returns them except through `get`.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace forgeon::net {

class Settings {
public:
    // What `load` found; the settings are usable (defaults at least) in every case.
    struct LoadReport {
        bool created = false;  // the file was missing and was written with the defaults
        std::string error;     // empty, or why the file could not be read or written
        bool ok() const { return error.empty(); }
    };

    // Every known key with its default, in the order the file lists them.
    static const std::vector<std::pair<std::string, std::string>>& defaults();
    // True for keys whose values must never leave this class through logs or messages.
    static bool isSecret(std::string_view key);
    // FORGEON_SERVICE_BASE_URL for "service.base_url".
    static std::string environmentName(std::string_view key);

    Settings();  // defaults only, nothing read

    // Reads `configDir`/settings.json (creating it with mode 0600 and the defaults when missing),
    // then applies the environment. A malformed file is reported, left untouched, and the
    // defaults are used instead.
    LoadReport loadFrom(const std::filesystem::path& configDir);

    // Value of a key ("" for unknown keys). Derived defaults (addresses on the service) follow
    // `service.base_url` when their own value is empty.
    std::string get(std::string_view key) const;
    int getInt(std::string_view key, int fallback) const;
    // Sets a value in memory only (command line, tests); never written to the file.
    void set(std::string_view key, std::string value);

    // Composed addresses.
    std::string serviceFolderUrl() const;  // base + "/_newapps/ForgeonNew/"
    std::string mailFolderUrl() const;     // base + "/_newapps/PHPMailer/"
    std::string translationUrl() const;    // translation host + "/api/v1.5/tr/translate"

    // The instance the application shares; `load` replaces its content.
    static Settings& shared();
    static LoadReport load(const std::filesystem::path& configDir);
    // Back to defaults and no environment (tests).
    static void resetShared();

private:
    std::string baseUrl() const;

    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace forgeon::net

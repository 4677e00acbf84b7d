#include "net/Settings.h"
#include "engine/core/ClassWideState.h"
#include "engine/platform/NewFile.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace forgeon::net {

namespace {

constexpr std::string_view kFileName = "settings.json";
constexpr std::string_view kDefaultBase = "http://127.0.0.1:8787";

// Keys whose empty value means "the stand-in on the maker's service".
struct Derived {
    std::string_view key;
    std::string_view pathOnService;
};
constexpr Derived kDerived[] = {
    {"geolocation.url", "/_dev/geolocation"},
    {"ipecho.url", "/_dev/ipecho"},
    {"translation.url", ""},
};

// Paths appended to an address begin with their own slash, so one left at its end would be
// doubled.
std::string trimSlashes(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// The JSON value as text; numbers and flags are accepted for convenience.
bool valueAsText(const nlohmann::json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (v.is_number_integer()) {
        out = std::to_string(v.get<long long>());
        return true;
    }
    if (v.is_boolean()) {
        out = v.get<bool>() ? "true" : "false";
        return true;
    }
    // Fractions, null, lists and objects end here, and the caller keeps the default: 587 is taken
    // as "587", but 587.5 is refused.
    return false;
}

// Writes the defaults to a new file that only the owner may read. O_EXCL: never replaces a file
// that appeared meanwhile.
std::string createDefaultFile(const std::filesystem::path& file) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : Settings::defaults()) doc[key] = value;
    const std::string text = doc.dump(2) + "\n";
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + temp.string() + ": " + std::strerror(errno);
    ::fchmod(fd, 0600);  // a stale temporary may have had wider rights
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string err = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return "cannot write " + temp.string() + ": " + err;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return "cannot flush " + temp.string();
    }
    // A file written by someone else meanwhile is kept.
    if (const int err = engine::publishNewFile(temp, file); err != 0) {
        ::unlink(temp.c_str());
        return "cannot create " + file.string() + ": " + std::strerror(err);
    }
    return {};
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& Settings::defaults() {
    // Built on first use, so it is ready whichever static initialiser asks first. A new setting
    // must be added here, or loading and `set` will ignore it.
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"service.base_url", std::string(kDefaultBase)},
        {"geolocation.url", ""},
        {"ipecho.url", ""},
        {"translation.url", ""},
        {"translation.key", ""},
        {"smtp.host", ""},
        {"smtp.port", "587"},
        {"smtp.user", ""},
        {"smtp.password", ""},
        {"smtp.sender", ""},
        {"smtp.suppressed_recipient", ""},
        {"smtp.ca_file", ""},
        {"mailer.sender", "support@forgeon.example"},
        {"mailer.sender_name", "Forgeon Support"},
        {"registration.password", "password"},
        {"registration.coins", "0"},
        {"maker.web_url", "https://forgeon.example/"},
        {"maker.support_mail", "support@forgeon.example"},
        {"pages.social", "https://forgeon.example/social"},
        {"pages.second_social", "https://forgeon.example/social2"},
        {"pages.web_site", "https://forgeon.example/"},
        {"pages.contact", "https://forgeon.example/contact"},
        {"pages.tutorial_basic", "https://forgeon.example/tutorials/basic"},
        {"pages.tutorial_play", "https://forgeon.example/tutorials/play"},
        {"pages.apple_developer", "https://developer.apple.com/programs/"},
        {"pages.google_developer", "https://play.google.com/console/"},
    };
    return table;
}

bool Settings::isSecret(std::string_view key) {
    // Exact names: a new secret key has to be listed here as well as in the defaults.
    return key == "smtp.password" || key == "translation.key" || key == "registration.password";
}

std::string Settings::environmentName(std::string_view key) {
    std::string name = "FORGEON_";
    // "smtp.ca_file" becomes "FORGEON_SMTP_CA_FILE". The cast is needed because toupper is
    // undefined for negative values.
    for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Settings::Settings() {
    for (const auto& [key, value] : defaults()) values_[key] = value;
}

// A file problem does not stop the load: it is logged and returned in the report, and the table
// still ends up with the defaults plus the environment's values.
Settings::LoadReport Settings::loadFrom(const std::filesystem::path& configDir) {
    LoadReport report;
    std::map<std::string, std::string, std::less<>> fresh;
    for (const auto& [key, value] : defaults()) fresh[key] = value;

    const std::filesystem::path file = configDir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A failure here is not checked, because creating the file then fails as well and supplies
        // the message.
        std::filesystem::create_directories(configDir, ec);
        report.error = createDefaultFile(file);
        report.created = report.error.empty();
    } else {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        if (!in && !in.eof()) {
            report.error = "cannot read " + file.string();
        } else {
            // No exceptions: a bad file is reported and left as it is for the user to fix.
            const auto doc = nlohmann::json::parse(buffer.str(), nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) {
                report.error = file.string() + " is not a JSON object; using the defaults";
            } else {
                // Each key is judged by itself, so one bad entry does not discard the others. The
                // warnings name the key but not its value, which might be a secret.
                for (const auto& [key, value] : doc.items()) {
                    auto slot = fresh.find(key);
                    std::string text;
                    if (slot == fresh.end()) {
                        spdlog::warn("settings: unknown key '{}' ignored", key);
                    } else if (!valueAsText(value, text)) {
                        spdlog::warn("settings: key '{}' must be a text; default kept", key);
                    } else {
                        slot->second = std::move(text);
                    }
                }
            }
        }
    }
    if (!report.error.empty()) spdlog::error("settings: {}", report.error);

    for (auto& [key, value] : fresh) {
        // Applied after the file, and also when the file was bad or has just been created. A
        // variable that is set but empty still replaces the value.
        if (const char* env = std::getenv(environmentName(key).c_str())) value = env;
    }
    // Locked only for the swap; reading the file and the environment happens before, so readers
    // are not held up by it.
    std::lock_guard lock(mutex_);
    values_ = std::move(fresh);
    return report;
}

std::string Settings::get(std::string_view key) const {
    std::string value;
    {
        // The lock ends with this inner block because baseUrl below takes the same mutex again.
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return {};
        value = it->second;
    }
    if (value.empty()) {
        for (const auto& d : kDerived) {
            // Worked out at each call and not stored, so a later change of the base address takes
            // effect at once.
            if (d.key == key) return baseUrl() + std::string(d.pathOnService);
        }
    }
    return value;
}

int Settings::getInt(std::string_view key, int fallback) const {
    const std::string text = get(key);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like a new one.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "587" gives 587, while "587x" stops at the x and gives the
    // fallback. Empty text needs its own test, since strtol reports no error for it. The range
    // test matters where long is wider than int.
    if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return fallback;
    return static_cast<int>(v);
}

void Settings::set(std::string_view key, std::string value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        spdlog::warn("settings: unknown key '{}' not set", key);
        return;
    }
    // Changes the table in memory only; the settings file is not rewritten, and the next load
    // replaces the value.
    it->second = std::move(value);
}

std::string Settings::baseUrl() const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(std::string_view("service.base_url"));
    return trimSlashes(it != values_.end() ? it->second : std::string(kDefaultBase));
}

std::string Settings::serviceFolderUrl() const { return baseUrl() + "/_newapps/ForgeonNew/"; }
std::string Settings::mailFolderUrl() const { return baseUrl() + "/_newapps/PHPMailer/"; }
std::string Settings::translationUrl() const {
    // Trimmed again because a configured address comes back from `get` as written, possibly with a
    // slash at its end.
    return trimSlashes(get("translation.url")) + "/api/v1.5/tr/translate";
}

Settings& Settings::shared() {
    static Settings instance;
    return instance;
}

Settings::LoadReport Settings::load(const std::filesystem::path& configDir) {
    return shared().loadFrom(configDir);
}

void Settings::resetShared() {
    Settings& s = shared();
    std::lock_guard lock(s.mutex_);
    // Drops file and environment values alike; they return only with the next load.
    s.values_.clear();
    for (const auto& [key, value] : defaults()) s.values_[key] = value;
}

}  // namespace forgeon::net

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&forgeon::net::Settings::resetShared);
}  // namespace

/*
 * Checks how settings are put together from three layers: built-in defaults, then the JSON file,
 * then environment variables, with the later layer winning. Most tests load a Settings object of
 * their own from a temporary folder, so the shared instance is not touched. The environment does
 * belong to the whole process, which is why ScopedEnv puts it back. The tests also fix what
 * happens to a missing or broken file and which values must stay out of the log.
 */
#include "net/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "support/LogCapture.h"
#include "NetTestFolder.h"

namespace {

// Sets an environment variable for one test and restores the previous state.
class ScopedEnv {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    // Empty when the variable did not exist, which is different from one that existed with an
    // empty value.
    std::optional<std::string> old_;
};

TEST(Settings, MissingFileIsCreatedPrivatelyWithEveryDefault) {
    NetTestFolder dir;
    forgeon::net::Settings s;
    // The folder "config" does not exist yet, so the load has to create it along with the file.
    const auto report = s.loadFrom(dir / "config");
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_TRUE(report.created);
    const auto file = dir / "config" / "settings.json";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others, as the file can hold passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = NetTestFolder::read(file);
    for (const auto& [key, value] : forgeon::net::Settings::defaults()) {
        // The quotes are part of the search, so a key can't be found merely as a piece of a longer
        // one.
        EXPECT_NE(text.find("\"" + key + "\""), std::string::npos) << key;
    }
    // From here on the defaults are read back. They hold only while no matching FORGEON_ variable
    // is set, since the environment would win.
    EXPECT_EQ(s.get("service.base_url"), "http://127.0.0.1:8787");
    EXPECT_EQ(s.serviceFolderUrl(), "http://127.0.0.1:8787/_newapps/ForgeonNew/");
    EXPECT_EQ(s.mailFolderUrl(), "http://127.0.0.1:8787/_newapps/PHPMailer/");
    EXPECT_EQ(s.get("geolocation.url"), "http://127.0.0.1:8787/_dev/geolocation");
    EXPECT_EQ(s.get("ipecho.url"), "http://127.0.0.1:8787/_dev/ipecho");
    EXPECT_EQ(s.translationUrl(), "http://127.0.0.1:8787/api/v1.5/tr/translate");
    EXPECT_EQ(s.get("smtp.port"), "587");
    EXPECT_EQ(s.get("registration.password"), "password");

    // A second load reads the file and does not recreate it.
    EXPECT_FALSE(s.loadFrom(dir / "config").created);
}

TEST(Settings, FileValuesWinOverDefaultsAndEnvironmentWinsOverBoth) {
    NetTestFolder dir;
    NetTestFolder::write(dir / "settings.json",
                         R"({"service.base_url": "http://10.1.2.3:9000/", "smtp.port": 2525, "smtp.host": "mail.lan"})");
    // Set before the load and naming the same key as the file, so all three layers compete for
    // smtp.host.
    ScopedEnv env("FORGEON_SMTP_HOST", "override.lan");
    forgeon::net::Settings s;
    ASSERT_TRUE(s.loadFrom(dir.path()).ok());
    EXPECT_EQ(s.get("smtp.host"), "override.lan");
    // The file gives the port as a JSON number, not as text, and it is accepted all the same.
    EXPECT_EQ(s.getInt("smtp.port", 0), 2525);
    // Addresses on the service follow its base address; one trailing slash is not doubled.
    EXPECT_EQ(s.serviceFolderUrl(), "http://10.1.2.3:9000/_newapps/ForgeonNew/");
    EXPECT_EQ(s.get("ipecho.url"), "http://10.1.2.3:9000/_dev/ipecho");
}

TEST(Settings, MalformedFileIsReportedKeptAndDefaultsUsed) {
    // Broken syntax, an empty file, and two texts that are valid JSON but not an object; each must
    // be reported as an error.
    const std::string bad[] = {"{not json", "[1, 2]", "", "\"text\""};
    for (const auto& content : bad) {
        NetTestFolder dir;
        NetTestFolder::write(dir / "settings.json", content);
        forgeon::net::Settings s;
        // A value from before the load, to show that even a failed load puts the defaults back.
        s.set("smtp.host", "stale");
        const auto report = s.loadFrom(dir.path());
        EXPECT_FALSE(report.ok()) << content;
        EXPECT_FALSE(report.created);
        EXPECT_EQ(NetTestFolder::read(dir / "settings.json"), content);  // untouched
        EXPECT_EQ(s.get("smtp.host"), "");                               // defaults, not stale values
        EXPECT_EQ(s.get("service.base_url"), "http://127.0.0.1:8787");
    }
}

TEST(Settings, WrongValueTypesAndUnknownKeysKeepDefaults) {
    NetTestFolder dir;
    NetTestFolder::write(dir / "settings.json", R"({"smtp.port": [587], "no.such.key": "x", "smtp.user": "me"})");
    forgeon::net::Settings s;
    // One bad value does not fail the load: the array given for smtp.port is passed over and its
    // default stays, while smtp.user from the same file is taken.
    ASSERT_TRUE(s.loadFrom(dir.path()).ok());
    EXPECT_EQ(s.get("smtp.port"), "587");
    EXPECT_EQ(s.get("smtp.user"), "me");
    EXPECT_EQ(s.get("no.such.key"), "");
}

TEST(Settings, EnvironmentNamesAndSecrets) {
    // The name is the key in capitals with dots turned into underscores, behind the prefix
    // FORGEON_.
    EXPECT_EQ(forgeon::net::Settings::environmentName("service.base_url"), "FORGEON_SERVICE_BASE_URL");
    EXPECT_EQ(forgeon::net::Settings::environmentName("smtp.suppressed_recipient"), "FORGEON_SMTP_SUPPRESSED_RECIPIENT");
    EXPECT_TRUE(forgeon::net::Settings::isSecret("smtp.password"));
    EXPECT_TRUE(forgeon::net::Settings::isSecret("translation.key"));
    EXPECT_FALSE(forgeon::net::Settings::isSecret("smtp.user"));
}

TEST(Settings, SecretsNeverReachTheLog) {
    NetTestFolder dir;
    // A secret under a misspelt key, one of the wrong type, and a good one next to a bad value.
    NetTestFolder::write(dir / "settings.json",
                         R"({"smtp.pasword": "Secret-One", "translation.key": ["Secret-Two"],
                             "smtp.password": "Secret-Three", "smtp.port": {"x": 1}})");
    // Starts before the load, so that the messages about the bad entries are captured.
    LogCapture log;
    forgeon::net::Settings s;
    ASSERT_TRUE(s.loadFrom(dir.path()).ok());
    // Setting an unknown key from code must keep the value out of the log just as loading it from
    // the file does.
    s.set("smtp.pasword", "Secret-Four");
    // The bad entries beside it do not stop the correctly spelt password from being loaded.
    EXPECT_EQ(s.get("smtp.password"), "Secret-Three");
    for (const char* secret : {"Secret-One", "Secret-Two", "Secret-Three", "Secret-Four"}) {
        EXPECT_EQ(log.text().find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(log.text().find("smtp.pasword"), std::string::npos);  // the key is named, never the value
}

}  // namespace

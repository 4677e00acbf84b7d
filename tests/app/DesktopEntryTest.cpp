// The released game's application-menu entry: its text survives any game name and bundle path.
#include "app/DesktopEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/ChildProcess.h"
#include "common/TemporaryFolder.h"

namespace fs = std::filesystem;
using forgeon::app::DesktopEntry;

namespace {

TEST(DesktopEntryText, ValuesAndTheLauncherPathAreEscapedAsTheMenuReadsThem) {
    EXPECT_EQ(DesktopEntry::escapeValue("Zombies"), "Zombies");
    // The backslash is doubled, newline and tab become two-character escapes, and the control byte
    // 0x01 is dropped.
    EXPECT_EQ(DesktopEntry::escapeValue("A\\B\nC\tD\x01"), "A\\\\B\\nC\\tD");
    EXPECT_EQ(DesktopEntry::quoteExecArgument("/home/p/My Games/play"), "\"/home/p/My Games/play\"");
    // Quoting first ("\$", "\"", "\`", "\\"), then the string escape doubles every backslash.
    EXPECT_EQ(DesktopEntry::quoteExecArgument("/a$b\"c`d\\e/100%/play"), "\"/a\\\\$b\\\\\"c\\\\`d\\\\\\\\e/100%%/play\"");
}

TEST(DesktopEntryInstall, AnOddlyNamedGameInAFolderWithBlanksGetsAValidEntryThatGoesAway) {
    TemporaryFolder scratch;
    const fs::path bundleFolder = scratch.path() / "My Games" / "Zom$bies-linux-x86_64";
    fs::create_directories(bundleFolder);
    // install() wants this launcher in the folder; the end of the test removes it to show the
    // refusal.
    std::ofstream(bundleFolder / "play") << "#!/bin/sh\n";
    std::ofstream(bundleFolder / "icon.png") << "\x89PNG\r\n\x1a\n";
    const fs::path share = scratch.path() / "share";
    // Must come before install(): it sends the entry into the scratch folder instead of the menu
    // of whoever runs the test.
    ASSERT_EQ(::setenv("XDG_DATA_HOME", share.c_str(), 1), 0);

    forgeon::app::ReleasedBundle bundle;
    bundle.uniqueId = "abcdefghijk1";
    // The line break is the hard part: written raw, it would end the Name line and leave "and
    // more" as a broken line of its own.
    bundle.gameName = "Zom$bies \"2\"\nand more";
    auto entry = DesktopEntry::install(bundle, bundleFolder);
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(*entry, DesktopEntry::installedPath(bundle));
    EXPECT_EQ(entry->parent_path(), share / "applications");
    // Lets the desktop's own checker judge the entry, so that tool must be installed where the
    // test runs.
    const auto valid = childproc::runChild({"desktop-file-validate", entry->string()}, scratch.path());
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    std::ifstream in(*entry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name gets only the value escape: the line break becomes \n, while the dollar sign and
    // the quotes stay as they are.
    EXPECT_NE(text.find("\nName=Zom$bies \"2\"\\nand more\n"), std::string::npos) << text;

    // Installing again replaces the entry; removing it twice is no error.
    ASSERT_TRUE(DesktopEntry::install(bundle, bundleFolder));
    ASSERT_TRUE(DesktopEntry::uninstall(bundle));
    EXPECT_FALSE(fs::exists(*entry));
    EXPECT_TRUE(DesktopEntry::uninstall(bundle));

    // A folder without the launcher is no bundle to start.
    fs::remove(bundleFolder / "play");
    EXPECT_FALSE(DesktopEntry::install(bundle, bundleFolder));
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace

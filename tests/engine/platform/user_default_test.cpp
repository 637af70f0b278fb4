/*
 * Tests the settings store: typed reads with defaults, saving to a property list, reloading, and
 * recovery from damaged files or failed saves. Values live in memory until `flush` writes them.
 * `UserDefault::reset` plays the part of a program restart: it drops the memory without saving,
 * and the next use of `store()` loads the file again. Each test therefore changes values, flushes
 * or not, resets, and looks at what comes back. The store's place on disk comes from the writable
 * path of the shared `FileUtils`.
 */
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::warningCount;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        FileUtils::reset();
        // Set before the store's first use, since the first use already looks for the file there.
        FileUtils::shared().setWritablePath(dir / "save");
        UserDefault::reset();
    }
    void TearDown() override {
        UserDefault::reset();
        FileUtils::reset();
    }

    static UserDefault& store() { return UserDefault::shared(); }
    // The path the store is expected to choose. Tests also add ".tmp" and ".corrupt" to it, the
    // names used for a save in progress and for a damaged file moved aside.
    std::string file() const { return dir / "save/UserDefault.plist"; }

    TempDir dir;
};

// Asking with a default does not store that default, so there is nothing to save; `flush` still
// reports success and creates no file.
TEST_F(UserDefaultTest, NothingStoredGivesDefaultsAndWritesNothing) {
    EXPECT_FALSE(store().getBool("IsLocalAppLanguage"));
    EXPECT_TRUE(store().getBool("IsLocalAppLanguage", true));
    EXPECT_EQ(store().getInt("MyMultiLanguageID", 4), 4);
    EXPECT_EQ(store().getFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(store().getString("s", "def"), "def");
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(warningCount(), 0);
}

// The strings mix markup characters, the CDATA end mark and non-ASCII text, in a key as well as in
// values, so both must be escaped when written and restored when read.
TEST_F(UserDefaultTest, FlushedValuesSurviveAReload) {
    store().setBool("IsLocalAppLanguage", true);
    store().setInt("MyMultiLanguageID", -17);
    store().setFloat("volume", 0.25f);
    store().setString("name", "Zoë <&> \"日本\" ]]>");
    store().setString("ключ & <key>", "");
    ASSERT_TRUE(store().flush());

    // Searching backwards from position 0 can only match at the very start, so this is a "begins
    // with" check.
    EXPECT_EQ(readFile(file()).rfind("<?xml", 0), 0u);  // an XML property list
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));

    UserDefault::reset();
    // From here on everything comes from the file, as the reset emptied the memory.
    EXPECT_TRUE(store().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(store().getInt("MyMultiLanguageID"), -17);
    EXPECT_EQ(store().getFloat("volume"), 0.25f);
    EXPECT_EQ(store().getString("name"), "Zoë <&> \"日本\" ]]>");
    EXPECT_EQ(store().getString("ключ & <key>", "x"), "");
    EXPECT_EQ(store().entries().size(), 5u);
    EXPECT_EQ(store().entries()["MyMultiLanguageID"].asInt(), -17);
}

TEST_F(UserDefaultTest, TheWriteListenerHearsEveryWriteAndNothingElse) {
    int writes = 0;
    store().setWriteListener([&writes] { ++writes; });
    EXPECT_TRUE(store().flush());  // nothing changed: nothing written
    store().setInt("MyMultiLanguageID", 3);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(writes, 1);
    // A write that fails is not one.
    std::filesystem::remove_all(dir / "save");
    // A folder at the store's own name makes the save fail. The store has already loaded, so it
    // does not look at the folder and move it aside, and the changed value below forces a real
    // write attempt.
    std::filesystem::create_directories(dir / "save/UserDefault.plist");
    store().setInt("MyMultiLanguageID", 4);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(writes, 1);
    // Clears the folder away first, so the fresh store finds no file and can save.
    std::filesystem::remove_all(dir / "save");
    UserDefault::reset();  // a fresh store has no listener
    store().setInt("MyMultiLanguageID", 5);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(writes, 1);
}

// The reset discards the 2 without saving it, so the reload finds the 1 flushed before.
TEST_F(UserDefaultTest, UnflushedChangesAreNotWritten) {
    store().setInt("a", 1);
    ASSERT_TRUE(store().flush());
    store().setInt("a", 2);
    UserDefault::reset();
    EXPECT_EQ(store().getInt("a"), 1);
}

// Values are not converted: the text "12" read as an integer gives the default 7, and the integer
// 3 is no bool. Reading an integer as a float is the one exception here. Storing under the same
// key replaces the type along with the value.
TEST_F(UserDefaultTest, AValueOfAnotherTypeGivesTheDefault) {
    store().setString("s", "12");
    store().setInt("i", 3);
    store().setBool("b", true);
    EXPECT_EQ(store().getInt("s", 7), 7);
    EXPECT_EQ(store().getBool("i", false), false);
    EXPECT_EQ(store().getString("b", "d"), "d");
    EXPECT_EQ(store().getFloat("i"), 3.0f);  // an integer is a number too

    store().setString("i", "now text");
    EXPECT_EQ(store().getInt("i", 9), 9);
}

TEST_F(UserDefaultTest, ACorruptFileIsMovedAsideWithOneWarningAndDefaultsUsed) {
    const std::string cases[] = {
        "not a plist at all",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>IsLocalAppLanguage</key><tr",
        "<plist version=\"1.0\"><array><integer>1</integer></array></plist>",  // not a dictionary
        "",
        // Nested too deeply to read (reading it crashed every start, before the file could be
        // moved aside).
        [] {
            // The tags are balanced, so it is the depth alone that must get this text refused.
            std::string deep = "<plist version=\"1.0\"><dict><key>k</key>";
            for (int i = 0; i < 100000; ++i) deep += "<array>";
            for (int i = 0; i < 100000; ++i) deep += "</array>";
            return deep + "</dict></plist>";
        }(),
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content.substr(0, 100));
        Log::clear();
        // The reset comes first so that the store does not hold the previous round's 8 in memory,
        // and the old ".corrupt" file is removed so that the one checked below belongs to this
        // round.
        UserDefault::reset();
        std::filesystem::remove(file() + ".corrupt");
        dir.write("save/UserDefault.plist", content);

        // This first read loads the file, warns and moves it aside. The second read finds the
        // store already loaded, so the count stays at 1.
        EXPECT_FALSE(store().getBool("IsLocalAppLanguage"));
        EXPECT_EQ(store().getInt("MyMultiLanguageID", 3), 3);
        EXPECT_EQ(warningCount(), 1);
        EXPECT_NE(Log::lines().back().text.find(file()), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file()));
        EXPECT_EQ(readFile(file() + ".corrupt"), content);

        // The store must be usable again: the new value is saved under the normal name and
        // reloaded without a further warning.
        store().setInt("MyMultiLanguageID", 8);
        ASSERT_TRUE(store().flush());
        UserDefault::reset();
        EXPECT_EQ(store().getInt("MyMultiLanguageID"), 8);
        EXPECT_EQ(warningCount(), 1);
    }
}

// What sits at the store's name and cannot be read as a file counts as a corrupt store: one
// warning, the defaults, the thing moved aside and a regular file written in its place.
TEST_F(UserDefaultTest, AStoreThatIsNoReadableFileIsMovedAsideWithOneWarning) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Puts the odd thing at the store's path; the directory around it exists by then.
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directories(path + "/inside"); }},
        {"a link to nothing",
         [this](const std::string& path) { fs::create_symlink(dir / "nowhere", path); }},
        {"a link to itself",
         [](const std::string& path) { fs::create_symlink("UserDefault.plist", path); }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clear();
        UserDefault::reset();
        // Clears the previous round's settings file and its ".corrupt" neighbour, either of which
        // may be a folder or a link.
        fs::remove_all(dir / "save");
        fs::create_directories(dir / "save");
        c.make(file());

        EXPECT_FALSE(store().getBool("IsLocalAppLanguage"));
        EXPECT_EQ(store().getInt("MyMultiLanguageID", 3), 3);
        EXPECT_EQ(warningCount(), 1);
        EXPECT_EQ(testing::warningsContaining("corrupt settings file \"" + file() + "\""), 1);
        // `symlink_status` looks at the link itself. A plain `exists` follows links and would call
        // a link to nothing absent, although it was moved as it should be.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file() + ".corrupt")));

        store().setInt("MyMultiLanguageID", 8);
        ASSERT_TRUE(store().flush());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        UserDefault::reset();
        EXPECT_EQ(store().getInt("MyMultiLanguageID"), 8);
        EXPECT_EQ(warningCount(), 1);
    }
}

// A save cut short (the process killed between creating and renaming the temporary file) leaves
// it behind; the next start removes it.
TEST_F(UserDefaultTest, AStaleTemporaryFileIsRemovedAtTheFirstUse) {
    store().setInt("a", 1);
    ASSERT_TRUE(store().flush());
    dir.write("save/UserDefault.plist.tmp", "<?xml version=\"1.0\"?><plist><dict><key>a</k");
    // The leftover is removed on the store's first use, so a fresh store is needed to see it. Its
    // cut-off text is never read as settings: the value comes from the real file and no warning is
    // logged.
    UserDefault::reset();
    EXPECT_EQ(store().getInt("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));
    EXPECT_EQ(warningCount(), 0);
}

// Whatever sits at the temporary file's name is replaced, never written through.
TEST_F(UserDefaultTest, ASaveDoesNotWriteThroughALinkAtTheTemporaryName) {
    const std::string victim = dir.write("victim.txt", "keep me");
    // Two kinds of link: writing through the first would overwrite the victim, writing through the
    // second would create `nowhere.txt`. Both are checked after the save.
    for (const std::string& target : {victim, dir / "nowhere.txt"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(store().getInt("n", 0), 0);  // the first use has run: the link stays in place
        std::filesystem::create_symlink(target, file() + ".tmp");
        store().setInt("n", 7);
        ASSERT_TRUE(store().flush());
        EXPECT_EQ(readFile(victim), "keep me");
        EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.txt"));
        EXPECT_FALSE(std::filesystem::is_symlink(file()));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file() + ".tmp")));
        UserDefault::reset();
        EXPECT_EQ(store().getInt("n"), 7);
        // Puts back the 0 that the next round expects at its start, which also makes its 7 a real
        // change; without a change `flush` would write nothing and leave the link in place.
        store().setInt("n", 0);
        ASSERT_TRUE(store().flush());
    }
}

TEST_F(UserDefaultTest, AFailedWriteWarnsAndKeepsTheValuesInMemory) {
    // No directory can be created below a regular file, so the save has nowhere to go. The failure
    // is reported by the result and one warning, while the value stays readable in memory.
    dir.write("blocker", "a file where the directory should be");
    FileUtils::shared().setWritablePath(dir / "blocker/save");
    UserDefault::reset();
    store().setInt("a", 5);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(testing::warningsContaining("cannot save the settings file"), 1);
    EXPECT_EQ(store().getInt("a"), 5);
}

TEST_F(UserDefaultTest, AFailedWriteLeavesTheOldFileWhole) {
    store().setString("k", "old");
    ASSERT_TRUE(store().flush());
    std::string before = readFile(file());
    // Because the new text goes to the temporary name first, failing there leaves the real file
    // untouched, and the next start still reads "old".
    std::filesystem::create_directories(file() + ".tmp");  // the temporary cannot be created

    store().setString("k", "new");
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(readFile(file()), before);
    UserDefault::reset();
    EXPECT_EQ(store().getString("k"), "old");
}

}  // namespace
}  // namespace engine

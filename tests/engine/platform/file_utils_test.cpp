/*
 * Tests file lookup along a search path, the record of missing content, whole-file reading and the
 * writable directory, all against real files in a temporary directory. A test writes files below
 * `root`, asks the shared `FileUtils` for them by relative name, and checks both the answer and
 * the warnings logged. The fixture sets up two search directories and clears the log, so warning
 * counts start at zero. Within a test the log only grows, so later checks count the earlier
 * warnings too.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

using testing::TempDir;
using testing::warningCount;
using testing::warningsContaining;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Has to come before `setSearchPaths`, because a reset empties the search path.
        FileUtils::reset();
        first = root / "first";
        second = root / "second";
        std::filesystem::create_directories(first);
        std::filesystem::create_directories(second);
        files().setSearchPaths({first, second});
    }
    void TearDown() override { FileUtils::reset(); }

    static FileUtils& files() { return FileUtils::shared(); }

    TempDir root;
    std::string first;
    std::string second;
};

// `both.png` exists in both directories and the first one wins. A folder with a matching name does
// not count as a hit, and names with double spaces or subfolders are used as they are.
TEST_F(FileUtilsTest, SearchDirectoriesAreTriedInOrder) {
    root.write("first/both.png", "1");
    root.write("second/both.png", "2");
    root.write("second/only2.png", "2");
    root.write("second/MAIN  SCREEN.mp3", "m");
    root.write("second/fonts/a.ttf", "f");
    std::filesystem::create_directories(root / "first/dir.png");  // a directory is not a file

    EXPECT_EQ(files().fullPathFor("both.png"), root / "first/both.png");
    EXPECT_EQ(files().fullPathFor("only2.png"), root / "second/only2.png");
    EXPECT_EQ(files().fullPathFor("MAIN  SCREEN.mp3"), root / "second/MAIN  SCREEN.mp3");
    EXPECT_EQ(files().fullPathFor("fonts/a.ttf"), root / "second/fonts/a.ttf");
    EXPECT_EQ(files().fullPathFor("dir.png"), "");
    EXPECT_EQ(files().fullPathFor("absent.png"), "");
    EXPECT_EQ(files().fullPathFor(""), "");

    // The directory is added before anything is written into it, so a search path entry need not
    // hold files, or even exist, when it is added.
    files().addSearchPath(root / "third");
    root.write("third/late.png", "3");
    EXPECT_TRUE(files().exists("late.png"));
    EXPECT_TRUE(files().missingFiles().empty());  // plain queries record nothing
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(FileUtilsTest, NamesThatLeaveTheSearchPathAreRejectedWithOneWarning) {
    std::string outside = root.write("secret.txt", "s");
    root.write("first/sub/x.txt", "x");
    struct Case {
        std::string name;
        NameOrigin origin;
        std::string expected;
    };
    // What decides is the name and who supplied it, not whether the file exists:
    // `sub/../sub/x.txt` leads back to a real file inside the search path and is still refused.
    // The same absolute path is accepted from code and refused from content.
    const Case cases[] = {
        {"../secret.txt", NameOrigin::Code, ""},
        {"sub/../../secret.txt", NameOrigin::Content, ""},
        {"sub/../sub/x.txt", NameOrigin::Code, ""},  // ".." is refused outright
        {outside, NameOrigin::Code, outside},        // the code may name any file
        {outside, NameOrigin::Content, ""},
        {"sub/x.txt", NameOrigin::Content, root / "first/sub/x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log carries over from case to case, so only the difference counts: two lookups of a
        // refused name add one warning, two of an accepted name add none.
        int before = warningCount();
        EXPECT_EQ(files().fullPathFor(c.name, c.origin), c.expected);
        EXPECT_EQ(files().fullPathFor(c.name, c.origin), c.expected);  // warns only once
        EXPECT_EQ(warningCount() - before, c.expected.empty() ? 1 : 0);
        if (c.expected.empty()) {
            // Position 0 means that the message starts with this text.
            EXPECT_EQ(Log::lines().back().text.find("rejected file name \"" + c.name + "\""), 0u);
        }
    }

    // Content asking for a rejected name is missing content, with no second warning.
    EXPECT_EQ(files().locate("../secret.txt", "picture"), "");
    // Four names were refused above, yet only this one is listed: `locate` records missing
    // content, `fullPathFor` does not.
    EXPECT_EQ(files().missingFiles(), std::vector<std::string>{"../secret.txt"});
    EXPECT_EQ(warningsContaining("missing picture"), 0);
}

// Each absent name is asked for twice but listed and warned about once, in the order first asked.
// `readBytes` with a kind reports just as `locate` does.
TEST_F(FileUtilsTest, MissingContentIsListedOnceWithOneWarningNamingFileAndSearchPath) {
    root.write("first/here.png", "h");
    EXPECT_EQ(files().locate("here.png", "picture"), root / "first/here.png");
    EXPECT_EQ(files().locate("MS_play.png", "picture"), "");
    EXPECT_EQ(files().locate("MS_play.png", "picture"), "");
    EXPECT_FALSE(files().readBytes("voice.mp3", "sound"));
    EXPECT_FALSE(files().readBytes("voice.mp3", "sound"));

    EXPECT_EQ(files().missingFiles(), (std::vector<std::string>{"MS_play.png", "voice.mp3"}));
    ASSERT_EQ(warningCount(), 2);
    EXPECT_EQ(Log::lines()[0].text,
              "missing picture \"MS_play.png\" (search path: " + first + ", " + second + ")");
    EXPECT_EQ(Log::lines()[1].text,
              "missing sound \"voice.mp3\" (search path: " + first + ", " + second + ")");

    // Clearing the list also makes the same name count as new, so it is warned about again, this
    // time with the empty search path spelled out.
    files().clearMissingFiles();
    files().setSearchPaths({});
    EXPECT_EQ(files().locate("MS_play.png", "picture"), "");
    EXPECT_EQ(Log::lines().back().text, "missing picture \"MS_play.png\" (search path: (empty))");
}

TEST_F(FileUtilsTest, ReadBytesGivesTheWholeFileEvenWhenEmpty) {
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // only "a".
    std::string binary("a\0b\xff", 4);
    root.write("second/data.bin", binary);
    root.write("first/empty.txt", "");

    std::optional<std::vector<uint8_t>> bytes = files().readBytes("data.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
    // An empty file gives an empty vector, which differs from the missing value that an absent
    // file gives.
    std::optional<std::vector<uint8_t>> empty = files().readBytes("empty.txt");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(FileUtilsTest, ReadWholeFileReadsRegularFilesOnlyAndNeverWaits) {
    std::string big(200 * 1024, 'x');  // beyond one read's chunk
    big[100] = '\0';
    root.write("big.bin", big);
    std::filesystem::create_directories(root / "folder.plist");
    ASSERT_EQ(::mkfifo((root / "pipe.plist").c_str(), 0600), 0);  // no writer: opening it waits
    std::filesystem::create_symlink(root / "nowhere", root / "dangling.plist");
    std::filesystem::create_symlink(root / "big.bin", root / "link.bin");
    struct Case {
        std::string name;
        std::optional<std::string> content;  // none: refused with this reason
        std::string why;
    };
    // A link is followed: to a regular file it reads as that file, and to nothing it fails with
    // the same reason as an absent name. The pipe must be refused by its type before any blocking
    // open, or the test would hang here.
    const Case cases[] = {
        {"big.bin", big, ""},
        {"link.bin", big, ""},
        {"folder.plist", std::nullopt, "a folder, not a file"},
        {"pipe.plist", std::nullopt, "not a regular file"},
        {"dangling.plist", std::nullopt, "cannot open file: No such file or directory"},
        {"absent.plist", std::nullopt, "cannot open file: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        std::optional<std::vector<uint8_t>> bytes = readWholeFile(root / c.name, &why);
        // Must stop the test on a mismatch, since the comparison below reads `c.content` whenever
        // bytes came back.
        ASSERT_EQ(bytes.has_value(), c.content.has_value());
        if (bytes) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.content);
        }
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(warningCount(), 0) << "the caller says what the file was for";
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedWhenMissing) {
    std::string writable = root / "deep/er/save";
    files().setWritablePath(writable);
    EXPECT_EQ(files().writablePath(), writable);
    EXPECT_TRUE(std::filesystem::is_directory(writable));
    EXPECT_EQ(files().writableFilePath("Image_Save.png"), writable + "/Image_Save.png");

    // The directory is made again on asking for a path in it, not just when it is set, so a caller
    // can write there even if it was deleted meanwhile.
    std::filesystem::remove_all(writable);
    files().writableFilePath("again");
    EXPECT_TRUE(std::filesystem::is_directory(writable));
}

TEST_F(FileUtilsTest, ResetForgetsTheSearchPathAndMissingFiles) {
    files().locate("gone.png", "picture");
    FileUtils::reset();
    EXPECT_TRUE(files().searchPaths().empty());
    EXPECT_TRUE(files().missingFiles().empty());
    files().locate("gone.png", "picture");
    // `FileUtils::reset` leaves the log alone, so the first warning still counts. The second names
    // an empty search path, which is why only the common start of the message is matched.
    EXPECT_EQ(warningsContaining("missing picture \"gone.png\""), 2);  // listed anew
}

}  // namespace
}  // namespace engine

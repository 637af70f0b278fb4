// The game starts and plays on with content files or a settings file that are damaged: each is
// reported by name, and what it would have given is left out.
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace plumora;

namespace {

using DamagedFilesTest = ScreensTest;

// A property-list document whose one key holds `depth` arrays, each inside the one before.
std::string deeplyNested(const std::string& key, int depth) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>" + key + "</key>";
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</dict></plist>";
}

}  // namespace

TEST_F(DamagedFilesTest, ADamagedContentFileIsReportedByNameAndTheMenusStillWork) {
    struct Case {
        const char* what;
        const char* file;
        std::string content;  // empty: the pack's file cut to 300 bytes
    };
    const Case cases[] = {
        {"string table cut short", "MultiLanguage.plist", ""},
        {"string table nested too deeply", "MultiLanguage.plist", deeplyNested("Plumora", 100000)},
        {"language names nested too deeply", "LanguageName.plist", deeplyNested("Name", 100000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::TempDir damaged;
        harness::BootOptions options;
        options.language = "el";  // a language whose title is text
        boot(768, 1024, options);
        FileUtils& files = FileUtils::shared();
        std::string content = c.content;
        if (content.empty())
            content = engine::testing::readFile(files.fullPathFor(c.file)).substr(0, 300);
        damaged.write(c.file, content);
        std::vector<std::string> paths = files.searchPaths();
        paths.insert(paths.begin(), damaged.str());
        files.setSearchPaths(paths);

        frames(2);
        seconds(3.2);
        auto* title = screenAs<TitleScreen>();
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->titleLabel, nullptr);
        tapAt(title, title->languageButton);
        seconds(1);
        EXPECT_NE(title->languagePopup, nullptr);
        EXPECT_EQ(logCount("unreadable plist \"" + std::string(c.file) + "\""), 1u);
        EXPECT_TRUE(missingFiles().empty());
        if (std::string(c.file) == "MultiLanguage.plist") {
            EXPECT_EQ(title->titleLabel->getString(), "");
        } else {
            EXPECT_NE(title->titleLabel->getString(), "");
        }
        shutdown();
    }
}

// Reading such a file crashed every start, before it could be moved aside.
TEST_F(DamagedFilesTest, ASettingsFileNestedTooDeeplyIsMovedAsideAndTheGameStarts) {
    engine::testing::TempDir dir;
    const std::string data = dir.str();
    dir.write("UserDefault.plist", deeplyNested("MyMultiLanguageID", 100000));

    harness::BootOptions options;
    options.dataDir = data;
    boot(768, 1024, options);
    frames(2);
    EXPECT_NE(screenAs<TitleScreen>(), nullptr);
    EXPECT_EQ(logCount("corrupt settings file"), 1u);
    EXPECT_TRUE(std::filesystem::exists(data + "/UserDefault.plist.corrupt"));
    EXPECT_FALSE(std::filesystem::exists(data + "/UserDefault.plist"));
    shutdown();
}

/*
 * Checks that source files refer only to layers below their own, first over the game's real
 * sources and then over small trees with planted mistakes. A layer map is read from a stream into
 * LayerLinks, and that map and a root folder go to a finder for includes or for forward
 * declarations, which returns one message per wrong reference. The real tree must yield no
 * messages. The planted trees must yield exactly the expected text, which shows that an empty list
 * means something.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/game/layers/IncludeLayers.h"

namespace fs = std::filesystem;

namespace {

// Joining the messages, one per line, lets a single comparison check their number, order and
// wording. An empty list gives an empty string.
std::string Messages(const std::vector<WrongReference>& wrong) {
    std::string all;
    for (const WrongReference& include : wrong) all += include.message + "\n";
    return all;
}

// A tree of a few source files in the test's temporary folder, removed at the end.
struct SourceTree {
    // Clears the folder before use as well as after, because a run that was killed never reached
    // the destructor and its leftover files would be scanned too. Each test needs its own name, or
    // one tree would delete the other's.
    explicit SourceTree(const std::string& name) : root(fs::path(testing::TempDir()) / name) {
        fs::remove_all(root);
    }
    ~SourceTree() { fs::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a finder opens it.
    void write(const std::string& file, const std::string& text) const {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    fs::path root;
};

}  // namespace

TEST(IncludeLayersTest, EveryIncludeOfTheGameLooksDownItsLayers) {
    std::ifstream file(PLUMORA_GAME_LAYERS_FILE);
    ASSERT_TRUE(file) << PLUMORA_GAME_LAYERS_FILE;
    const LayerLinks layers = ReadLayerLinks(file);
    // The layers as the build defines them, so that a map read wrong cannot pass for a clean one.
    for (const char* folder :
         {"engine", "app", "toolkit", "gameui", "screens/title", "spa", "game"})
        EXPECT_TRUE(layers.contains(folder)) << folder;
    // Compares the whole set, so an extra layer allowed under app fails just as a missing engine
    // does.
    EXPECT_EQ(layers.at("app"), std::set<std::string>{"engine"});
    int filesRead = 0;
    const std::vector<WrongReference> wrong =
        FindWrongIncludes(layers, PLUMORA_SOURCE_DIR, &filesRead);
    // A scan of a wrong or empty folder would also find nothing wrong. The lower bound on the
    // files read rules that out.
    EXPECT_GT(filesRead, 100);
    EXPECT_TRUE(wrong.empty()) << Messages(wrong);
    const std::vector<WrongReference> declared = FindWrongDeclarations(layers, PLUMORA_SOURCE_DIR);
    EXPECT_TRUE(declared.empty()) << Messages(declared);
}

TEST(IncludeLayersTest, EachIncludeThatRunsUpSidewaysOrOutIsNamedWithItsFileAndLine) {
    const SourceTree tree("plumora-include-layers");
    // The first word of a line is a layer and the rest are the layers directly below it. Links
    // carry on downwards: screens/one lists just ui, yet may include from app and engine.
    std::istringstream map(
        "engine\n"
        "app engine\n"
        "ui app\n"
        "screens/one ui\n"
        "screens/two ui\n"
        "root screens/one screens/two\n");
    const LayerLinks layers = ReadLayerLinks(map);
    tree.write("screens/one/One.cpp",
               "#include \"screens/one/One.h\"\n"      // its own folder
               "#include <vector>\n"                   // a library
               "#include \"app/Frame.h\"\n"            // below, through ui
               "#include \"engine/core/Ref.h\"\n"      // the bottom
               "  #  include \"screens/two/Two.h\"\n"  // beside
               "#include \"root/Root.h\"\n"            // above
               "#include \"host/Host.h\"\n"            // no layer
               "#include <root/Root.h>\n");            // above, whatever the brackets
    tree.write("screens/one/One.h", "#pragma once\n");
    tree.write("engine/core/Ref.cpp", "#include \"engine/core/Ref.h\"\n#include \"ui/Panel.h\"\n");
    // Neither line is wrong: screens/two is directly below root, and app is reached through the
    // screens and ui.
    tree.write("root/Root.cpp", "#include \"screens/two/Two.h\"\n#include \"app/Frame.h\"\n");
    tree.write("unlisted/Other.cpp", "#include \"root/Root.h\"\n");  // in no layer: not read

    int filesRead = 0;
    const std::vector<WrongReference> wrong = FindWrongIncludes(layers, tree.root, &filesRead);
    // One.cpp, One.h, Ref.cpp and Root.cpp make four. The fifth file written, unlisted/Other.cpp,
    // is not counted.
    EXPECT_EQ(filesRead, 4);
    // The engine file is reported before the screens file although it was written later, so the
    // result does not follow the order of writing.
    EXPECT_EQ(Messages(wrong),
              "engine/core/Ref.cpp:2: includes ui/Panel.h, from ui, a layer above engine (an "
              "include that runs up)\n"
              "screens/one/One.cpp:5: includes screens/two/Two.h, from screens/two, a layer "
              "beside screens/one (an include that runs sideways)\n"
              "screens/one/One.cpp:6: includes root/Root.h, from root, a layer above screens/one "
              "(an include that runs up)\n"
              "screens/one/One.cpp:7: includes host/Host.h, which is in none of the game's "
              "layers\n"
              "screens/one/One.cpp:8: includes root/Root.h, from root, a layer above screens/one "
              "(an include that runs up)\n");
}

TEST(IncludeLayersTest, EachForwardDeclarationOfATypeFromAboveOrBesideIsNamedWithItsFileAndLine) {
    const SourceTree tree("plumora-declared-layers");
    std::istringstream map(
        "app\n"
        "ui app\n"
        "screens/one ui\n"
        "screens/two ui\n");
    const LayerLinks layers = ReadLayerLinks(map);
    tree.write("app/Frame.h", "struct Frame {};\nclass Base\n    : public Other {};\n");
    tree.write("ui/Panel.h",
               "namespace game {\nclass Panel final : public Base {\n};\n}\n"
               "template <typename T>\nstruct Row {\n};\n");
    tree.write("screens/two/Two.h", "class Two {\n};\n");
    // Only the first line may be reported. Row is a type of ui, so the enumeration would be named
    // too if it were taken for a class, and the same goes for Two in the comment.
    tree.write("app/State.h",
               "namespace game { class Panel; }\n"  // above
               "struct Frame;\n"                    // its own
               "class Texture;\n"                   // no layer's: a library's
               "enum class Row;\n"                  // an enumeration
               "// class Two; in a comment\n"
               "extern Panel* shown;\n");
    tree.write("screens/one/One.h",
               "class Base;\n"                                       // below
               "class Panel;\n"                                      // below
               "struct Outer {\n    class Two;  class Row;\n};\n");  // beside, below
    const std::vector<WrongReference> wrong = FindWrongDeclarations(layers, tree.root);
    EXPECT_EQ(Messages(wrong),
              "app/State.h:1: declares Panel, a type of ui, a layer above app (a declaration "
              "that runs up)\n"
              "screens/one/One.h:4: declares Two, a type of screens/two, a layer beside "
              "screens/one (a declaration that runs sideways)\n");
}

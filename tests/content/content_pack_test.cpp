// Checks the generated content pack against its manifest and against what the screens read:
// sizes the layouts rely on, the sounds' containers, both string tables and the particle keys
// the engine's loader expects; and the shared vocabulary samples: the girl's layers line up,
// grey hair takes a tint, bad choices are named errors.

#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Manifest.h"

// Tests the pictures, sounds, string tables and particle files that the generator makes from a
// manifest. Helpers load the two manifests, read PNG, MP3 and property-list files back and run the
// generator as a child process. Parser tests hand it text directly, pack tests follow the
// manifest's entries to the files they name, and the vocabulary and salon tests measure pixels,
// partly after turning them into points of the character layer. The pack and sample folders must
// have been generated beforehand; tests that generate something write to a temporary folder and
// compare or inspect the result there.
extern char** environ;

namespace fs = std::filesystem;
using assetgen::Entry;
using assetgen::Kind;
using assetgen::Manifest;

namespace {

// The build passes in these folders as macros, along with the paths of both manifests and of the
// generator.
const std::string kPack = PLUMORA_ASSETS_DIR;
const std::string kSamples = PLUMORA_SAMPLES_DIR;

// A file that cannot be opened gives an empty string, just like an empty file, so a caller to whom
// the difference matters has to check for it. Binary mode leaves the bytes as they are on disk.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ADD_FAILURE marks the running test as failed without stopping it, and the test goes on with
// whatever `out` holds. A loop over no entries proves nothing, so a test that walks the pack has
// to assert that there are some.
Manifest load(const char* path) {
    Manifest out;
    std::string error;
    if (!assetgen::loadManifest(path, out, error)) ADD_FAILURE() << error;
    return out;
}

// Loaded at the first call and then kept, so a load error is reported once, in whichever test asks
// first, and pointers to entries stay valid for the tests after it.
const Manifest& manifest() {
    static Manifest m = load(PLUMORA_ASSETS_MANIFEST);
    return m;
}

const Manifest& samples() {
    static Manifest m = load(PLUMORA_SAMPLES_MANIFEST);
    return m;
}

// A PNG read back through cairo: premultiplied ARGB pixels.
struct Image {
    // Owned by this object and destroyed with it, which is why copying is deleted. For an
    // unreadable file cairo returns a surface in an error state and not null, so ok() has to be
    // asked before pixels are read.
    cairo_surface_t* s;
    explicit Image(const fs::path& p) : s(cairo_image_surface_create_from_png(p.c_str())) {}
    ~Image() { cairo_surface_destroy(s); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // Neither coordinate is checked; callers keep within width and height. Rows lie stride bytes
    // apart, which can be more than four times the width, so the row is found in bytes before the
    // cast to pixels. Alpha is the top byte of the result.
    uint32_t at(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(s);
        return reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s))[x];
    }
    // The box of pixels at least half opaque: x0, y0, x1, y1 (inclusive).
    std::vector<int> opaqueBox() const {
        // Starts inside out, so a picture without a pixel of alpha 128 or more gives {width,
        // height, -1, -1}, with the right edge to the left of the left one.
        std::vector<int> box = {width(), height(), -1, -1};
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if ((at(x, y) >> 24) >= 128) {
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
        return box;
    }
};

struct PngHeader {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = -1;
};

// Fixed offsets are enough because PNG demands IHDR as the first chunk. After 8 bytes of signature
// and 4 of length, the type stands at 12, the width at 16, the height at 20, the depth at 24 and
// the colour type at 25. The 33 bytes asked for are the signature and the whole chunk: 8 + 4 + 4 +
// 13 + 4.
bool readPngHeader(const std::string& bytes, PngHeader& h) {
    static const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 33 || bytes.compare(0, 8, reinterpret_cast<const char*>(sig), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores numbers with the highest byte first: 00 00 03 00 gives 768. The cast to unsigned
    // char keeps a byte of 0x80 or more from spreading its sign over the higher bits.
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = static_cast<unsigned char>(bytes[24]);
    h.colorType = static_cast<unsigned char>(bytes[25]);
    return true;
}

// Takes either an ID3 tag or a bare MPEG frame, which opens with eleven set bits: a whole byte FF
// and the top three bits of the next. FF FB passes, because FB & E0 is E0. Nothing after these
// bytes is looked at.
bool looksLikeMp3(const std::string& bytes) {
    if (bytes.size() < 4) return false;
    if (bytes.compare(0, 3, "ID3") == 0) return true;
    auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    return b0 == 0xFF && (b1 & 0xE0) == 0xE0;
}

// Owns the parsed tree, and the nodes fetched from it go when it goes. `root` stays null for a
// file that is absent, empty or not readable as XML, so the tests look at it before using the
// dictionary.
struct PlistDoc {
    plist_t root = nullptr;
    explicit PlistDoc(const fs::path& p) {
        std::string xml = readFile(p);
        if (!xml.empty()) plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    }
    ~PlistDoc() {
        if (root) plist_free(root);
    }
    PlistDoc(const PlistDoc&) = delete;
    PlistDoc& operator=(const PlistDoc&) = delete;
};

// An absent dictionary or key, or a value that is not an array, gives an empty list. An item that
// is not a string becomes an empty one instead of being left out, so that positions still match
// the file; the tests then check the length and look for empty texts.
std::vector<std::string> stringArray(plist_t dict, const char* key) {
    std::vector<std::string> out;
    plist_t arr = dict ? plist_dict_get_item(dict, key) : nullptr;
    if (!arr || plist_get_node_type(arr) != PLIST_ARRAY) return out;
    for (uint32_t i = 0; i < plist_array_get_size(arr); ++i) {
        plist_t item = plist_array_get_item(arr, i);
        char* s = nullptr;
        if (plist_get_node_type(item) == PLIST_STRING) plist_get_string_val(item, &s);
        out.push_back(s ? s : "");
        // libplist hands out a copy of the string that belongs to the caller. For an item of
        // another type `s` is still null, which free accepts.
        free(s);
    }
    return out;
}

// Runs the generator; its output goes to `log` when given.
int runGenerator(const std::vector<std::string>& args, const std::string& log = "") {
    // The generator's path goes first because it serves both as the program to start and as its
    // argv[0].
    std::vector<std::string> argv = {PLUMORA_ASSETGEN};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of `argv`, so that vector must not change from here
    // until the child has been started. The null added last ends the list, as posix_spawn
    // requires.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!log.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The order matters: standard output is opened on the log first, and standard error then
        // becomes a copy of it, so that both kinds of message end up in the one file.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // Library caches outlive main under the sanitizers; they are not the generator's leaks.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    pid_t pid = 0;
    // environ is read after setenv, which may have moved the table, and the child takes the
    // changed setting from it.
    int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A generator that could not be started or was ended by a signal gives -1, which lies outside
    // the 0 to 255 of a normal exit and so counts as a failure in the tests for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- the manifest format ---------------------------------------------------------------------

TEST(ContentManifest, ReadsNamesRangesAndContinuations) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(
        assetgen::parseManifest("# comment\n"
                                "sound \"MAIN  SCREEN.mp3\" music tune=main\n"
                                "picture \"Flag_%d.png\" 10x6 flag design=%d range=3..5\n"
                                "picture \"A b.png\" 20x30 button \\\n"
                                "        icon=play text=\"two words\"\n",
                                m, error))
        << error;
    // One sound, three flags from range=3..5 and one picture carried over two lines make five
    // entries.
    ASSERT_EQ(m.entries.size(), 5u);
    EXPECT_EQ(m.entries[0].file, "MAIN  SCREEN.mp3");  // both blanks kept
    EXPECT_EQ(m.entries[1].file, "Flag_3.png");
    EXPECT_EQ(m.entries[3].file, "Flag_5.png");
    // The number from the range fills %d in the attribute as well as in the file name, and the
    // range itself is not kept on the entries it produced.
    EXPECT_EQ(m.entries[3].text("design"), "5");
    EXPECT_FALSE(m.entries[3].has("range"));
    const Entry& b = m.entries[4];
    EXPECT_EQ(b.width, 20);
    EXPECT_EQ(b.height, 30);
    EXPECT_EQ(b.text("icon"), "play");
    EXPECT_EQ(b.text("text"), "two words");
    EXPECT_EQ(b.line, 4);
}

TEST(ContentManifest, RejectsBrokenEntries) {
    // Each text is paired with a piece of the message it must give, so being refused for another
    // reason fails as well. Several texts need more than one entry because the rule compares them:
    // names must not repeat, pictures of a family must agree in size and placing, and a look must
    // not mix figures.
    const std::pair<const char*, const char*> cases[] = {
        {"picture \"a.png\" button", "WIDTHxHEIGHT"},
        {"picture \"a.mp3\" 4x4 button", "must end in .png"},
        {"sound \"a.mp3\"", "expected KIND"},
        {"noise \"a.mp3\" click", "unknown kind"},
        {"picture \"a.png\" 4x4 button\npicture \"a.png\" 4x4 button", "listed twice"},
        {"picture \"f_%d.png\" 4x4 flag", "no range"},
        {"picture \"f.png\" 4x4 flag range=1..3", "has no %d"},
        {"picture \"a.png\" 4x4 girl family=g\npicture \"b.png\" 4x5 girl family=g",
         "differs in size"},
        {"picture \"a.png\" 4x4 girl family=g view=bust\npicture \"b.png\" 4x4 girl family=g",
         "differs in size, view"},
        {"sound \"a.mp3\" voice text=\"open", "unclosed quote"},
        {"picture \"a.png\" 4x4 girl family=g figure=spa at=1,2\n"
         "picture \"b.png\" 4x4 girl family=g figure=spa at=1,3",
         "differs in size, view, squash, below, figure or at="},
        {"look \"L\" \"a.png\"", "no picture 'a.png'"},
        {"picture \"a.png\" 4x4 girl figure=spa at=1,2\n"
         "picture \"b.png\" 4x4 girl figure=dressup at=1,2\nlook \"L\" \"a.png\" \"b.png\"",
         "mixes figures"},
    };
    for (const auto& [text, message] : cases) {
        Manifest m;
        std::string error;
        EXPECT_FALSE(assetgen::parseManifest(text, m, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << " gave: " << error;
    }
}

TEST(ContentManifest, VoiceTextComesFromTheFileName) {
    // The names are spelled as files, the results as speech. Between them the cases ask that an
    // HS_ prefix and the blank before .mp3 disappear, that underscores become blanks, that
    // capitals remain at the start and in the word I, and that HEY or WOW takes a comma when more
    // words follow but none when it stands alone.
    const std::pair<const char*, const char*> cases[] = {
        {"HEY I AM COMPLETELY READY NOW .mp3", "Hey, I am completely ready now"},
        {"WOW_LOOK_AT_ME.mp3", "Wow, look at me"},
        {"PLUMORA.mp3", "Plumora"},
        {"so pretty.mp3", "So pretty"},
        {"HS_GOOD JOB .mp3", "Good job"},
        {"HS_WOW .mp3", "Wow"},
        {"HS_THAT'S AWESOME .mp3", "That's awesome"},
    };
    for (const auto& [file, text] : cases)
        EXPECT_EQ(assetgen::voiceTextFromFileName(file), text) << file;
}

// ---- the generated pack ----------------------------------------------------------------------

TEST(ContentPack, EveryListedFileExistsWithItsSize) {
    // An empty manifest would let the loop below pass without looking at a single file, so that is
    // ruled out first.
    ASSERT_FALSE(manifest().entries.empty());
    ASSERT_FALSE(samples().entries.empty());
    std::vector<std::pair<const Manifest*, std::string>> packs = {{&manifest(), kPack},
                                                                  {&samples(), kSamples}};
    for (const auto& [pack, dir] : packs)
        for (const Entry& e : pack->entries) {
            SCOPED_TRACE(e.file);
            fs::path p = fs::path(dir) / e.file;
            ASSERT_TRUE(fs::exists(p)) << "missing from " << kPack;
            std::string bytes = readFile(p);
            ASSERT_FALSE(bytes.empty());
            if (e.kind == Kind::Picture) {
                PngHeader h;
                ASSERT_TRUE(readPngHeader(bytes, h)) << "not a PNG";
                EXPECT_EQ(h.width, static_cast<uint32_t>(e.width));
                EXPECT_EQ(h.height, static_cast<uint32_t>(e.height));
                // Colour type 6 at a depth of 8 means one byte each for red, green, blue and
                // alpha.
                EXPECT_EQ(h.colorType, 6) << "pictures need an alpha channel (RGBA)";
                EXPECT_EQ(h.bitDepth, 8);
            } else if (e.kind == Kind::Sound) {
                EXPECT_TRUE(looksLikeMp3(bytes)) << "neither an ID3 tag nor an MPEG frame";
            } else {
                PlistDoc doc(p);
                EXPECT_TRUE(doc.root && plist_get_node_type(doc.root) == PLIST_DICT)
                    << "not an XML property-list dictionary";
            }
        }
}

TEST(ContentPack, MusicLoopsLastEightToFifteenSeconds) {
    int loops = 0;
    for (const Entry& e : manifest().entries) {
        if (e.kind != Kind::Sound || e.recipe != "music") continue;
        ++loops;
        // Constant 64 kbit/s: 8000 bytes per second.
        double seconds = fs::file_size(fs::path(kPack) / e.file) / 8000.0;
        // At 8000 bytes per second the two limits come to 64000 and 124000 bytes.
        EXPECT_GE(seconds, 8.0) << e.file;
        EXPECT_LE(seconds, 15.5) << e.file;
    }
    // Pins the number of loops too, so that entries whose recipe is no longer "music" cannot leave
    // the test with nothing to measure.
    EXPECT_EQ(loops, 2);
}

// The names the menu screens and the toolkit ask for, as the game spells them.
TEST(ContentPack, ListsEveryFileTheMenuScreensName) {
    // Compared as whole strings, so spellings such as MS_charcter.png and the two blanks in "MAIN
    // SCREEN.mp3" must stay as they are. Tidying a name in the manifest alone fails here. Whether
    // the listed files exist on disk is the business of the test of the sizes.
    const char* const names[] = {
        "Default.png",
        "MS_i5.png",
        "MS_ipad.png",
        "MS_panel.png",
        "MS_play-shadow.png",
        "MS_play.png",
        "MS_Shop-sound-shdow.png",
        "MS_soundon.png",
        "MS_soundoff.png",
        "MS_multi.png",
        "MS_micon.png",
        "MS_micoff.png",
        "MS_charcter.png",
        "MS_charcter_eb.png",
        "MS_comb.png",
        "MS_scissor.png",
        "Arabic.png",
        "German.png",
        "title.png",
        "Spanish.png",
        "French.png",
        "Hindi.png",
        "Japanese.png",
        "Korean.png",
        "Dutch.png",
        "Russian.png",
        "Chinese(simplified).png",
        "LS_bgi5.png",
        "LS_bgipad.png",
        "LS_building-i5.png",
        "LS_building-ipad.png",
        "LS_cloud.png",
        "LS_tree_shadow.png",
        "LS_tree.png",
        "Setting_home.png",
        "LS_HS_Bg.png",
        "LS_HS_ch1.png",
        "LS_HS_ch2.png",
        "LS_HS_scissor1.png",
        "LS_HS_scissor2.png",
        "LS_HS_spabg.png",
        "LS_HS_spach1.png",
        "LS_HS_spach2.png",
        "LS_HS_dirtymask.png",
        "LS_HS_mask-brush.png",
        "LS_HS_redmask.png",
        "LS_HS_shower.png",
        "LS_makeupbg.png",
        "LS_makeupch1.png",
        "LS_makeupch2.png",
        "LS_makeupmakeup.png",
        "LS_makeuphand-lipsstick.png",
        "LS_dressbg.png",
        "LS_dressbag.png",
        "LS_dressch1.png",
        "LS_dressch2.png",
        "LS_dressdress.png",
        "Setting_setting.png",
        "Setting_menu.png",
        "Setting_sound-on.png",
        "Setting_sound-off.png",
        "Setting_sound-on_SFX.png",
        "Setting_sound-off_SFX.png",
        "Setting_share.png",
        "Setting_prev.png",
        "Setting_next.png",
        "Complete_PopupBg.png",
        "PopUp_Box.png",
        "PopUp_Close.png",
        "RoundBox.png",
        "FlagNo_1.png",
        "FlagNo_55.png",
        "Indication_Hand.png",
        "round-indication.png",
        "scrollbar_vertical.png",
        "scrollbar_horizontal.png",
        "MultiLanguage.plist",
        "LanguageName.plist",
        "SkyParticle.plist",
        "ToolCompleteParticle.plist",
        "PhaseCompleteParticle.plist",
        "MAIN  SCREEN.mp3",
        "LEVEL SCREEN.mp3",
        "Other button.mp3",
        "PLUMORA.mp3",
        "PARTICLE 1.mp3",
        "PARTICLE.mp3",
        "tap button.mp3",
        "Drsp_Tap Button.mp3",
    };
    for (const char* n : names) EXPECT_NE(manifest().find(n), nullptr) << n;
}

TEST(ContentPack, LayoutSizesTheScreensRelyOn) {
    // The bars' 11 points are made up of 5 that keep their size, 1 that stretches and 5 more that
    // keep their size, in both directions.
    struct Want {
        const char* file;
        int w, h;
    };
    // Full-screen pictures cover the design space; the nine-slice bars fit their (5,5,1,1)
    // centre rectangle; language rows are 100 points tall, so 55 rows make 5500 points.
    const Want wants[] = {{"Default.png", 768, 1024},          {"MS_ipad.png", 768, 1024},
                          {"LS_bgipad.png", 768, 1024},        {"LS_building-ipad.png", 768, 1024},
                          {"Complete_PopupBg.png", 768, 1024}, {"scrollbar_vertical.png", 11, 11},
                          {"scrollbar_horizontal.png", 11, 11}};
    for (const auto& w : wants) {
        const Entry* e = manifest().find(w.file);
        ASSERT_NE(e, nullptr) << w.file;
        EXPECT_EQ(e->width, w.w) << w.file;
        EXPECT_EQ(e->height, w.h) << w.file;
    }
    const Entry* row = manifest().find("RoundBox.png");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->height, 100);
    // Tall-phone backgrounds are not scaled and the layer is shifted by 44 points: they must
    // reach 44 points beyond the design space at both ends.
    for (const char* f : {"MS_i5.png", "LS_bgi5.png"}) {
        const Entry* e = manifest().find(f);
        ASSERT_NE(e, nullptr) << f;
        // That makes at least 1112 points.
        EXPECT_GE(e->height, 1024 + 2 * 44) << f;
    }
    // Buttons must stay big enough for a child's finger.
    for (const Entry& e : manifest().entries) {
        if (e.kind == Kind::Picture && e.recipe == "button") {
            EXPECT_GE(std::min(e.width, e.height), 80) << e.file;
        }
    }
}

// The spa compares its tools' boxes with the face layers' boxes without converting out of the
// character layer, which shows its content at 75 % height: a layer point y is seen at
// 128 + 0.75 y, up to 73 points below where its box is for the lowest drop (y 804).
TEST(ContentPack, SpaPicturesAreSizedForItsHitTests) {
    // A name that is not in the manifest is reported and counted as 0 x 0, so the test can go on
    // to its other comparisons.
    auto size = [](const char* file) {
        const Entry* e = manifest().find(file);
        EXPECT_NE(e, nullptr) << file;
        return e ? std::pair<int, int>{e->width, e->height} : std::pair<int, int>{0, 0};
    };
    // The 73 used below is the shift of the lowest drop: at y 804 it is seen at 128 + 0.75 * 804 =
    // 731. Half the towel has to bridge those 73 points and half a drop besides.
    const auto drop = size("Spa_water-drops.png");
    // The towel in the hand aimed at a drop as it is seen still meets the drop's box.
    EXPECT_GE(size("Spa_Towel_Use.png").second / 2, 73 + drop.second / 2);
    // The finger holds the shower 300 above its middle and its water comes 250 above the finger:
    // the picture reaches there.
    EXPECT_GE(size("Spa_Shower_Use.png").second / 2, 300 + 250);
    // The shower's panel picture stands at y -250 and shows its head above the panel's edge.
    EXPECT_GE(size("Spa_Shower_Penal.png").second / 2 - 250, 100);
    // The brushes' probe is 2.5 times the pimple picture; the pimple remover's, 0.4 times, is
    // smaller than a pimple's 30 x 20 hit rectangle, so it takes one pimple at a time.
    const auto pimple = size("Spa_Pimple.png");
    // Together the two limits hold the pimple picture's width between 36 and 75: 36 * 2.5 is 90,
    // and 75 * 0.4 is 30.
    EXPECT_GE(pimple.first * 2.5, 90);
    EXPECT_LE(pimple.first * 0.4, 30);
    // The cucumber slice covers an eye's test point and both slices fit side by side on the eyes.
    const auto slice = size("Spa_Use_Cucumber.png");
    EXPECT_GE(slice.first, 80);
    // 288 and 480 are the x positions at which the spa rests a slice on an eye. They lie 192
    // apart, so a slice no wider than that does not overlap the other.
    EXPECT_LE(slice.first, 480 - 288);
}

// ---- string tables ---------------------------------------------------------------------------

TEST(ContentPack, StringTablesHoldAllFiftyFiveLanguages) {
    // The position in this list is the language id: en is 13, ja is 26 and ru is 41. A code put in
    // the middle shifts the ids after it, and the arrays of both tables have to shift with it,
    // which is why the order is compared and not just the presence of a code.
    const char* const codes[] = {"ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de",
                                 "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr", "he", "hi",
                                 "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", "lt", "lv", "mk",
                                 "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru", "sk", "sl",
                                 "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};
    PlistDoc names(fs::path(kPack) / "LanguageName.plist");
    ASSERT_TRUE(names.root);
    std::vector<std::string> code = stringArray(names.root, "LanguageCode");
    std::vector<std::string> name = stringArray(names.root, "Name");
    ASSERT_EQ(code.size(), 55u);
    ASSERT_EQ(name.size(), 55u);
    for (size_t i = 0; i < 55; ++i) {
        EXPECT_EQ(code[i], codes[i]) << "language id " << i;
        EXPECT_FALSE(name[i].empty()) << "language id " << i;
    }
    // The loop shows that each name is filled in, not that it belongs to its code. These two look
    // at the text itself and would notice a list that had slipped by one place.
    EXPECT_EQ(name[13], "English");
    EXPECT_EQ(name[41], "Русский");

    PlistDoc titles(fs::path(kPack) / "MultiLanguage.plist");
    ASSERT_TRUE(titles.root);
    std::vector<std::string> title = stringArray(titles.root, "Plumora");
    ASSERT_EQ(title.size(), 55u);
    for (size_t i = 0; i < 55; ++i) EXPECT_FALSE(title[i].empty()) << "language id " << i;
    EXPECT_EQ(title[13], "Plumora");
    EXPECT_NE(title[26], "Plumora") << "Japanese is written in its own script";
}

// ---- particle definitions --------------------------------------------------------------------

TEST(ContentPack, ParticleDefinitionsCarryEveryKeyWithItsType) {
    // The kind of node is checked and not just its value, since libplist keeps whole numbers and
    // reals apart. A speed written as an integer 60 fails here although the number is right.
    enum T { Str, Int, Real, Bool, Color };
    const std::map<std::string, T> keys = {{"texture", Str},
                                           {"maxParticles", Int},
                                           {"emissionRate", Real},
                                           {"duration", Real},
                                           {"life", Real},
                                           {"lifeVariance", Real},
                                           {"startSize", Real},
                                           {"startSizeVariance", Real},
                                           {"endSize", Real},
                                           {"endSizeVariance", Real},
                                           {"speed", Real},
                                           {"speedVariance", Real},
                                           {"angle", Real},
                                           {"angleVariance", Real},
                                           {"gravityX", Real},
                                           {"gravityY", Real},
                                           {"positionVarianceX", Real},
                                           {"positionVarianceY", Real},
                                           {"startColor", Color},
                                           {"startColorVariance", Color},
                                           {"endColor", Color},
                                           {"endColorVariance", Color},
                                           {"rotationStart", Real},
                                           {"rotationStartVariance", Real},
                                           {"rotationEnd", Real},
                                           {"rotationEndVariance", Real},
                                           {"blendAdditive", Bool}};
    int files = 0;
    for (const Entry& e : manifest().entries) {
        if (e.kind != Kind::Particle) continue;
        ++files;
        SCOPED_TRACE(e.file);
        PlistDoc doc(fs::path(kPack) / e.file);
        ASSERT_TRUE(doc.root && plist_get_node_type(doc.root) == PLIST_DICT);
        for (const auto& [key, type] : keys) {
            plist_t v = plist_dict_get_item(doc.root, key.c_str());
            ASSERT_NE(v, nullptr) << "missing " << key;
            plist_type t = plist_get_node_type(v);
            switch (type) {
                case Str:
                    EXPECT_EQ(t, PLIST_STRING) << key;
                    break;
                case Int:
                    EXPECT_EQ(t, PLIST_UINT) << key;
                    break;
                case Real:
                    EXPECT_EQ(t, PLIST_REAL) << key;
                    break;
                case Bool:
                    EXPECT_EQ(t, PLIST_BOOLEAN) << key;
                    break;
                case Color:
                    // A fatal check, because the loop below reads four items and needs an array
                    // that has them. The parts of a colour are reals from 0 to 1, so a value on a
                    // scale up to 255 is caught.
                    ASSERT_EQ(t, PLIST_ARRAY) << key;
                    ASSERT_EQ(plist_array_get_size(v), 4u) << key;
                    for (uint32_t i = 0; i < 4; ++i) {
                        plist_t c = plist_array_get_item(v, i);
                        ASSERT_EQ(plist_get_node_type(c), PLIST_REAL) << key;
                        double d = 0;
                        plist_get_real_val(c, &d);
                        EXPECT_TRUE(d >= 0 && d <= 1) << key << "[" << i << "] = " << d;
                    }
                    break;
            }
        }
        // The check of the types above does not stop the test, so a texture that is no string can
        // still get this far. `tex` then stays null and the assertion ends the test before it is
        // used as a path.
        char* tex = nullptr;
        plist_get_string_val(plist_dict_get_item(doc.root, "texture"), &tex);
        ASSERT_NE(tex, nullptr);
        EXPECT_TRUE(fs::exists(fs::path(kPack) / tex)) << "texture " << tex;
        free(tex);
    }
    // The list of menu files names three particle definitions, so fewer here means that entries
    // were not recognised as particles.
    EXPECT_GE(files, 3);
}

TEST(ContentPack, BurstsReadAsSmallAndLarge) {
    // Reads one value as a double, whether it is stored as a real like duration or as an integer
    // like maxParticles. An absent file or key gives -1, which fails the demands that a count be
    // above 0 and that a burst's duration not be negative.
    auto number = [](const char* file, const char* key) {
        PlistDoc doc(fs::path(kPack) / file);
        plist_t v = doc.root ? plist_dict_get_item(doc.root, key) : nullptr;
        double d = -1;
        uint64_t u = 0;
        if (v && plist_get_node_type(v) == PLIST_REAL) plist_get_real_val(v, &d);
        if (v && plist_get_node_type(v) == PLIST_UINT) {
            plist_get_uint_val(v, &u);
            d = static_cast<double>(u);
        }
        return d;
    };
    double toolCount = number("ToolCompleteParticle.plist", "maxParticles");
    double phaseCount = number("PhaseCompleteParticle.plist", "maxParticles");
    EXPECT_GT(toolCount, 0);
    // If a tool's burst has 40 particles, a phase's burst needs at least 81.
    EXPECT_GT(phaseCount, 2 * toolCount);
    EXPECT_GE(number("ToolCompleteParticle.plist", "duration"), 0) << "a burst must end";
    EXPECT_GE(number("PhaseCompleteParticle.plist", "duration"), 0) << "a burst must end";
    EXPECT_EQ(number("SkyParticle.plist", "duration"), -1) << "the sky sparkles for ever";
}

// ---- determinism -----------------------------------------------------------------------------

TEST(ContentPack, SameManifestGivesSameBytes) {
    // The pack on disk counts as the first run and the files made here as the second. A clock, a
    // random seed or a memory address finding its way into a file would show as a difference. The
    // lists take pictures, sounds, a string table and a particle file, so several recipes are
    // covered without making the whole pack again.
    struct Pack {
        const char* manifest;
        std::string dir;
        std::vector<std::string> files;
    };
    const Pack packs[] = {
        {PLUMORA_ASSETS_MANIFEST,
         kPack,
         {"Default.png", "Korean.png", "FlagNo_7.png", "LS_HS_redmask.png", "PARTICLE.mp3",
          "Drsp_Tap Button.mp3", "MultiLanguage.plist", "PhaseCompleteParticle.plist"}},
        {PLUMORA_SAMPLES_MANIFEST,
         kSamples,
         {"Sample_CU_Hair_Back_Grey.png", "Sample_Spa_Dirt.png", "Sample_Thumb_Hair_2.png",
          "Sample_Cream_2.png", "Sample_Shower.mp3", "Sample_Snip.mp3"}},
    };
    for (const Pack& pack : packs) {
        // The process id keeps test programs that run side by side out of each other's folder.
        // Clearing it first means that a file left by an earlier process with the same id cannot
        // pass for a new one.
        fs::path out = fs::temp_directory_path() / ("plumora-content-" + std::to_string(getpid()));
        fs::remove_all(out);
        std::vector<std::string> args = {"--manifest", pack.manifest, "--out",
                                         out.string(), "--jobs",      "2"};
        for (const auto& f : pack.files) {
            args.push_back("--only");
            args.push_back(f);
        }
        ASSERT_EQ(runGenerator(args), 0) << pack.manifest;
        for (const auto& f : pack.files) {
            std::string again = readFile(out / f);
            // readFile gives an empty string for an absent file, and two empty strings are equal,
            // so emptiness has to be ruled out before the comparison means anything.
            EXPECT_FALSE(again.empty()) << f;
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files,
            // as EXPECT_EQ would.
            EXPECT_TRUE(again == readFile(fs::path(pack.dir) / f)) << f << " differs between runs";
        }
        fs::remove_all(out);
    }
}

TEST(ContentGenerator, FailsNamingTheFileWhenARecipeIsWrong) {
    fs::path dir = fs::temp_directory_path() / ("plumora-badpack-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        // The block around this stream closes it, and so writes out its buffer, before the
        // generator reads the manifest.
        std::ofstream m(dir / "manifest.txt");
        m << "picture \"Good.png\" 8x8 particle shape=dot\n"
          << "picture \"Bad One.png\" 8x8 button icon=teapot\n";
    }
    fs::path log = dir / "log.txt";
    EXPECT_NE(runGenerator(
                  {"--manifest", (dir / "manifest.txt").string(), "--out", (dir / "out").string()},
                  log.string()),
              0);
    std::string said = readFile(log);
    // The message must lead back to the manifest: file name and line together, here the second of
    // the two lines. The log holds standard output and standard error, so either may carry it.
    EXPECT_NE(said.find("\"Bad One.png\" (manifest line 2)"), std::string::npos) << said;
    EXPECT_NE(said.find("teapot"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "out" / "Bad One.png")) << "no half-made file under its name";
    // One bad entry must not cost the others: the run as a whole fails, yet the good picture is
    // made.
    EXPECT_TRUE(fs::exists(dir / "out" / "Good.png"));
    fs::remove_all(dir);
}

// ---- the shared vocabulary ---------------------------------------------------------------------

// Writes a manifest into a fresh folder, runs the generator on it and returns what it said.
struct GeneratorRun {
    fs::path dir;
    int rc = -1;
    std::string said;
    explicit GeneratorRun(const std::string& manifestText) {
        // The folder belongs to the process, not to the object. A second run in the same test
        // wipes the files of the first, so those must be looked at before it starts, while `rc`
        // and `said` stay usable in memory.
        dir = fs::temp_directory_path() / ("plumora-vocab-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The unnamed stream is closed at the end of this statement, so the manifest is complete
        // on disk before the generator starts.
        std::ofstream(dir / "manifest.txt") << manifestText;
        rc = runGenerator(
            {"--manifest", (dir / "manifest.txt").string(), "--out", (dir / "out").string()},
            (dir / "log.txt").string());
        said = readFile(dir / "log.txt");
    }
    ~GeneratorRun() { fs::remove_all(dir); }
};

// Pictures of one figure are placed by their at= points: whatever their sizes, a layer lands on
// the same points of the screen's character layer.
TEST(ContentVocabulary, LayersOfOneFigureLineUpWhateverTheirBoxes) {
    // A, B and Half show the same layer of one figure: B in a larger box with another centre, Half
    // with twice the pixels at scale 0.5. Turned into layer points their outlines have to agree. C
    // belongs to another figure and is used for comparing sizes.
    GeneratorRun run(
        "picture \"A.png\" 350x200 girl figure=closeup at=387,592 layer=eye-white\n"
        "picture \"B.png\" 420x300 girl figure=closeup at=400,560 layer=eye-white\n"
        "picture \"Half.png\" 700x400 girl figure=closeup at=387,592 scale=0.5 layer=eye-white\n"
        "picture \"C.png\" 220x140 girl figure=dressup at=376,868 layer=eye-white\n");
    ASSERT_EQ(run.rc, 0) << run.said;
    struct Placed {
        const char* file;
        double x, y, scale;
    };
    auto layerBox = [&](const Placed& p) {
        Image img(run.dir / "out" / p.file);
        EXPECT_TRUE(img.ok()) << p.file;
        std::vector<int> b = img.opaqueBox();
        // Picture pixel (px, py) shows at layer point (x + (px - w/2) s, y - (py - h/2) s).
        double s = p.scale, w = img.width(), h = img.height();
        // In A.png, 350 x 200 at (387, 592), the corner pixel (0, 0) comes out at (212, 692): 387
        // - 175 and 592 + 100. Half.png gives the same corner, 387 - 350 * 0.5 and 592 + 200 *
        // 0.5. The y sign turns round because picture rows run downwards and layer points upwards.
        return std::vector<double>{p.x + (b[0] - w / 2) * s, p.y - (b[1] - h / 2) * s,
                                   p.x + (b[2] - w / 2) * s, p.y - (b[3] - h / 2) * s};
    };
    std::vector<double> a = layerBox({"A.png", 387, 592, 1});
    for (const Placed& other : {Placed{"B.png", 400, 560, 1}, Placed{"Half.png", 387, 592, 0.5}}) {
        std::vector<double> b = layerBox(other);
        // One point of play is needed because each picture rounds the same outline to its own grid
        // of pixels.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1.0) << other.file << " edge " << i;
    }
    // The dress-up shows her smaller: the same layer is a smaller box there.
    std::vector<double> c = layerBox({"C.png", 376, 868, 1});
    EXPECT_LT(c[2] - c[0], (a[2] - a[0]) * 0.7);
}

// The body has open eyes for the eye layers below it; a picture of the whole girl must still
// show her eyes, not holes.
TEST(ContentVocabulary, TheWholeGirlInOnePictureHasHerEyes) {
    // The face view spans 280 x 305 girl units, so at this size one pixel is one unit and the
    // eyes' centres are at (140 -+ 46, 165 + 8).
    GeneratorRun run("picture \"Girl.png\" 280x305 girl view=face\n");
    ASSERT_EQ(run.rc, 0) << run.said;
    Image img(run.dir / "out" / "Girl.png");
    ASSERT_TRUE(img.ok());
    for (int x : {94, 186}) EXPECT_EQ(img.at(x, 173) >> 24, 255u) << "eye at x " << x;
}

TEST(ContentVocabulary, GreyHairIsGreyAndCoversTheColouredHairExactly) {
    Image grey(fs::path(kSamples) / "Sample_CU_Hair_Back_Grey.png");
    Image colour(fs::path(kSamples) / "Sample_CU_Hair_Back_6.png");
    ASSERT_TRUE(grey.ok() && colour.ok());
    ASSERT_EQ(grey.width(), colour.width());
    ASSERT_EQ(grey.height(), colour.height());
    long opaque = 0, coloured = 0;
    double light = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            uint32_t g = grey.at(x, y), c = colour.at(x, y);
            // Equal alpha at each pixel, soft edges included, means that one picture can take the
            // other's place without the outline changing. Both assertions are fatal, so the first
            // differing pixel ends the test instead of thousands being reported.
            ASSERT_EQ(g >> 24, c >> 24) << "alpha differs at " << x << "," << y;
            uint32_t r = (g >> 16) & 0xff, gr = (g >> 8) & 0xff, b = g & 0xff;
            ASSERT_TRUE(r == gr && gr == b) << "not grey at " << x << "," << y;
            // Only fully opaque pixels enter the average, because cairo's colours are already
            // multiplied by alpha: a grey of 200 at half alpha is stored as about 100 and would
            // pull the result down.
            if ((g >> 24) == 255) {
                ++opaque;
                light += r / 255.0;
            }
            if ((c >> 24) == 255 && ((c >> 16) & 0xff) != (c & 0xff)) ++coloured;
        }
    // Makes sure that there is hair to judge, and keeps the division below from dividing by 0.
    ASSERT_GT(opaque, 1000);
    // Mostly light greys, so that a tint shows at nearly its full colour.
    EXPECT_GT(light / opaque, 0.55);
    EXPECT_GT(coloured, opaque / 2) << "the coloured hair should not be grey";
}

TEST(ContentVocabulary, BadChoicesAreNamedErrors) {
    // Checked before anything is drawn: every bad line is reported.
    GeneratorRun checked(
        "picture \"Lips.png\" 100x100 girl figure=closeup at=387,431 layer=lips variant=11\n"
        "picture \"Tail.png\" 100x100 girl figure=closeup at=387,431 layer=tail\n"
        "picture \"Stage.png\" 100x100 girl figure=stage at=387,431 layer=lips\n"
        "picture \"Nowhere.png\" 100x100 girl figure=spa layer=lips\n"
        "picture \"Body.png\" 100x100 girl figure=spa at=1,1 view=bust layer=body\n"
        "picture \"Eye.png\" 100x100 girl figure=spa at=1,1 layer=eye-white variant=2\n"
        "sound \"Whistle.mp3\" noise style=whistle\n");
    EXPECT_NE(checked.rc, 0);
    for (const char* message :
         {"variant must be 1 to 10 for layer lips", "unknown girl layer 'tail'",
          "unknown figure 'stage'", "needs at=X,Y", "no view=, squash= or below=",
          "layer eye-white has no variants", "unknown noise style 'whistle'"})
        EXPECT_NE(checked.said.find(message), std::string::npos) << message << "\n" << checked.said;

    // Found while drawing: a picture too small for its layer names the size it needs.
    GeneratorRun drawn(
        "picture \"Small.png\" 120x60 girl figure=closeup at=387,592 layer=eye-white\n"
        "picture \"Fx.png\" 40x40 effect kind=glitter\n"
        "picture \"Tool.png\" 40x40 prop item=hammer\n"
        "picture \"Held.png\" 240x2200 prop item=shower water=100,220\n");
    EXPECT_NE(drawn.rc, 0);
    // "it needs 3" stops at the first digit of the size asked for, so an answer of 310 passes as
    // well as one of 380. What matters is that the message gives a size at all.
    for (const char* message :
         {"\"Small.png\" (manifest line 1): layer eye-white is cut by", "it needs 3",
          "unknown effect kind 'glitter'", "unknown prop item 'hammer'",
          "a held shower needs anchor=X,Y water=X,Y"})
        EXPECT_NE(drawn.said.find(message), std::string::npos) << message << "\n" << drawn.said;
    EXPECT_FALSE(fs::exists(drawn.dir / "out" / "Small.png"));
}

}  // namespace

// ---- the hair salon's girl and tools -----------------------------------------------------------

// A picture of the pack as the salon places it: its at= point is where the sprite's centre
// stands in the character layer, one point per pixel.
struct PackPicture {
    Image img;
    double x = 0, y = 0;
    explicit PackPicture(const char* file) : img(fs::path(kPack) / file) {
        const Entry* e = manifest().find(file);
        EXPECT_NE(e, nullptr) << file;
        if (!e) return;
        std::vector<double> at = e->numbers("at");
        EXPECT_EQ(at.size(), 2u) << file;
        // If there is no entry or no pair of numbers, the point stays at (0, 0). The failure has
        // been recorded by then, and the test carries on with that point.
        if (at.size() == 2) x = at[0], y = at[1];
    }
    // Alpha at the layer point (lx, ly); 0 outside the picture.
    uint32_t alphaAt(double lx, double ly) const {
        // Undoes layerX and layerY: in a picture 100 wide placed at x 387, pixel 0 lies at layer x
        // 337, and 337 leads back to pixel 0. Rounding is needed between pictures of even and odd
        // size, whose pixels lie half a point apart.
        int px = static_cast<int>(std::lround(lx - x + img.width() / 2.0));
        int py = static_cast<int>(std::lround(y - ly + img.height() / 2.0));
        if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) return 0;
        return img.at(px, py) >> 24;
    }
    double layerX(int px) const { return x + px - img.width() / 2.0; }
    double layerY(int py) const { return y - py + img.height() / 2.0; }
};

// The closed eye hides the open one: wherever the upper lid's line or the eye seen through the
// body's openings would show, the closed-eye picture is opaque.
TEST(SalonContent, TheClosedEyeCoversTheOpenEye) {
    PackPicture closed("HS_Eye_close.png"), upper("HS_Eye_Up_Part.png"), white("HS_Eye_White.png"),
        body("HS_Character.png");
    // Has to be fatal, since the loops below read pixels directly and an unreadable picture has
    // none.
    ASSERT_TRUE(closed.img.ok() && upper.img.ok() && white.img.ok() && body.img.ok());
    int checked = 0;
    // Takes each pixel of the lower picture that shows at all, turns it into a layer point and
    // asks for full opacity in the closed eye there. With `seenThroughBody`, points under a fully
    // opaque body are left out, while a half-clear pixel at the edge of an opening still counts. A
    // fatal failure leaves just this lambda, so the next layer is tested all the same.
    auto mustCover = [&](const PackPicture& under, bool seenThroughBody) {
        for (int py = 0; py < under.img.height(); ++py)
            for (int px = 0; px < under.img.width(); ++px) {
                if ((under.img.at(px, py) >> 24) == 0) continue;
                double lx = under.layerX(px), ly = under.layerY(py);
                if (seenThroughBody && body.alphaAt(lx, ly) == 255) continue;
                ++checked;
                ASSERT_EQ(closed.alphaAt(lx, ly), 255u)
                    << "shows at layer point " << lx << "," << ly;
            }
    };
    mustCover(upper, false);
    mustCover(white, true);
    // Guards against passing with next to nothing compared, as would happen if the lower pictures
    // were empty.
    EXPECT_GT(checked, 1000);
}

// The scissors take off two locks: each lies within the hair as it was, and the cut hair with
// both locks is that hair again.
TEST(SalonContent, TheCutLocksAreTheHairTheScissorsTakeOff) {
    PackPicture whole("HS_hairanimation1.png"), cut("HS_Cut_Hair.png"), lock1("HS_Cut_Hair1.png"),
        lock2("HS_Cut_Hair2.png");
    ASSERT_TRUE(whole.img.ok() && cut.img.ok() && lock1.img.ok() && lock2.img.ok());
    for (const PackPicture* lock : {&lock1, &lock2}) {
        // Both pictures use alpha 128 as the border between hair and no hair, so the soft edge of
        // a lock is judged the same way in the lock and in the whole. No pixel may fall outside:
        // it would be hair that was not there before the cut.
        long inside = 0, outside = 0;
        for (int py = 0; py < lock->img.height(); ++py)
            for (int px = 0; px < lock->img.width(); ++px)
                if ((lock->img.at(px, py) >> 24) >= 128)
                    (whole.alphaAt(lock->layerX(px), lock->layerY(py)) >= 128 ? inside : outside)++;
        EXPECT_GT(inside, 2000) << (lock == &lock1 ? "lock 1" : "lock 2");
        EXPECT_EQ(outside, 0) << (lock == &lock1 ? "lock 1" : "lock 2");
    }
    // The other direction: each fully opaque pixel of the whole hair is looked for in the cut hair
    // and in both locks. A few may fail along the cut, where the pieces can meet with soft edges
    // under 128. Fewer than one in a hundred is allowed, so of 50000 pixels 499 may be lost but
    // not 500.
    long hair = 0, missing = 0;
    for (int py = 0; py < whole.img.height(); ++py)
        for (int px = 0; px < whole.img.width(); ++px) {
            if ((whole.img.at(px, py) >> 24) < 255) continue;
            ++hair;
            double lx = whole.layerX(px), ly = whole.layerY(py);
            if (cut.alphaAt(lx, ly) < 128 && lock1.alphaAt(lx, ly) < 128 &&
                lock2.alphaAt(lx, ly) < 128)
                ++missing;
        }
    EXPECT_LT(missing, hair / 100) << "of " << hair << " hair pixels";
}

// The salon holds the shower at its anchor (0.1, 0.84), shows it at 85 % height and lets the
// water fall from 100 points right of and 220 above the finger: the head is there, the water's
// way below it is clear and the finger is on the handle.
TEST(SalonContent, TheShowerWaterComesOutOfItsHead) {
    Image shower(fs::path(kPack) / "HS_Use_Tool_3.png");
    ASSERT_TRUE(shower.ok());
    // The anchor counts from the bottom of the picture and rows count from the top, hence 1 -
    // 0.84.
    double gripX = 0.1 * shower.width(), gripY = (1 - 0.84) * shower.height();
    // The 220 points are measured as seen, with the picture squeezed to 85 % of its height, so
    // they cover about 259 of its own rows. The width is not squeezed and the 100 stays. In a
    // picture 2200 tall the grip is at row 352 and the water starts near row 93.
    double waterX = gripX + 100, waterY = gripY - 220 / 0.85;
    // Leaves rows for the head above the water. It also has to be fatal, because the look 12 rows
    // higher up must stay inside the picture, which Image::at does not check.
    ASSERT_GE(waterY, 40);
    auto alpha = [&](double x, double y) {
        return shower.at(static_cast<int>(x), static_cast<int>(y)) >> 24;
    };
    EXPECT_EQ(alpha(waterX, waterY - 12), 255u) << "no head above the water";
    EXPECT_EQ(alpha(gripX, gripY), 255u) << "the finger is not on the handle";
    // Looks 30 rows below the start of the water, straight down and 30 pixels to the right, where
    // no part of the shower may be in the way.
    for (double dx : {0.0, 30.0}) EXPECT_EQ(alpha(waterX + dx, waterY + 30), 0u) << dx;
}

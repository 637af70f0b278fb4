/*
 * Checks how a Label turns a string, a font name and a size into a measured box and a texture.
 * Font::pathFor picks the font file, Font::measure sizes one-line text, and Font::render must give
 * a surface of that same size. Many checks rest on the width of "Plumora" at size 80, about 300 in
 * the regular face and 320 in the bold one, so the width also tells which face was loaded. Other
 * tests compare texture pointers to see when text is rendered again, count logged warnings, or
 * read pixels back from a software renderer.
 */
#include "engine/scene/Label.h"

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"

namespace engine::rendertest {
namespace {

using LabelTest = RenderTest;

// The match is on part of the path, so the folder and the extension may differ between systems.
// Resolving these names to Liberation Sans counts as normal and must not log a warning.
TEST_F(LabelTest, ArialIsLiberationSans) {
    struct Case {
        const char* name;
        const char* file;
    };
    for (const Case& c :
         {Case{"Arial", "LiberationSans-Regular"}, Case{"Arial Bold", "LiberationSans-Bold"},
          Case{"arial-BoldMT", "LiberationSans-Bold"},
          Case{"Arial Italic", "LiberationSans-Italic"},
          Case{"Arial Bold Italic", "LiberationSans-BoldItalic"}})
        EXPECT_NE(Font::pathFor(c.name).find(c.file), std::string::npos) << c.name;
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(LabelTest, MeasuredSizeOfTheTitle) {
    struct Case {
        const char* font;
        float width, height;
    };
    // Measured with SDL2_ttf on Liberation Sans (platform notes): 300 × 90 and 320 × 90.
    for (const Case& c : {Case{"Arial", 300, 90}, Case{"Arial Bold", 320, 90}}) {
        RefPtr<Label> label = Label::create("Plumora", c.font, 80);
        EXPECT_NEAR(label->getContentSize().width, c.width, 3) << c.font;
        EXPECT_NEAR(label->getContentSize().height, c.height, 2) << c.font;
        // With no dimensions set there is no box around the text, so the size of the line and the
        // size of the content must agree.
        EXPECT_EQ(label->getLineSize(), label->getContentSize());
        ASSERT_TRUE(label->getTexture());
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(LabelTest, FitToWidthShrinksOnlyWhatIsTooWide) {
    struct Case {
        float limit;
        bool shrinks;
    };
    for (const Case& c : {Case{150, true}, Case{299, true}, Case{301, false}, Case{1024, false}}) {
        RefPtr<Label> label = Label::create("Plumora", "Arial", 80);
        float w = label->getLineSize().width;
        // The size is scaled by limit over width and then rounded down to a whole number, so that
        // rounding can't push the text past the limit. At 299 this gives floor(80 × 299 / 300) =
        // 79; at 301 the text already fits and stays at 80.
        float expected = c.shrinks ? std::floor(80 * c.limit / w) : 80;
        EXPECT_EQ(label->fitToWidth(c.limit), expected) << c.limit;
        EXPECT_EQ(label->getFontSize(), expected);
        EXPECT_LE(label->getContentSize().width, std::max(c.limit, w));
        EXPECT_EQ(label->getString(), "Plumora");  // only the size changes
    }
    // The title screen's text title: "Plumora" at 80 is 300 wide; fitted to 150 it is set at 40.
    RefPtr<Label> label = Label::create("Plumora", "Arial", 80);
    EXPECT_EQ(label->getLineSize().width, 300);
    EXPECT_EQ(label->fitToWidth(150), 40);
    EXPECT_LE(label->getContentSize().width, 150);
}

TEST_F(LabelTest, WrappingGivesTheWidthAndAnAutomaticHeight) {
    RefPtr<Label> label = Label::create("Plumora Plumora Plumora", "Arial", 80);
    float oneLine = label->getContentSize().height;
    // A height of 0 lets the label grow by as many lines as it needs. Three words of about 300
    // each can't share a width of 600, so the text has to break.
    label->setDimensions({600, 0});
    EXPECT_EQ(label->getContentSize().width, 600);
    EXPECT_GT(label->getContentSize().height, 1.5f * oneLine);  // two lines or more
    // The texture spans the whole box and not just the ink, which leaves room to align the lines
    // inside it.
    EXPECT_EQ(label->getTexture()->getContentSize().width, 600);
    label->setDimensions({2000, 0});  // fits on one line again (a wrapped line is a line skip)
    EXPECT_NEAR(label->getContentSize().height, oneLine, 3);
    label->setDimensions({600, 50});  // fixed height
    EXPECT_EQ(label->getContentSize(), Size(600, 50));
}

TEST_F(LabelTest, NewlinesStartLines) {
    RefPtr<Label> one = Label::create("Plumora", "Arial", 40);
    RefPtr<Label> two = Label::create("Plu\nmora", "Arial", 40);
    // The break adds a second line of height, while the longer half, "mora", is still narrower
    // than the whole word.
    EXPECT_GT(two->getContentSize().height, 1.8f * one->getContentSize().height);
    EXPECT_LT(two->getContentSize().width, one->getContentSize().width);
}

TEST_F(LabelTest, MissingFontFallsBackWithOneWarning) {
    struct Case {
        const char* name;
        const char* warning;
    };
    for (const Case& c : {Case{"No Such Family Plumora", "missing font \"No Such Family Plumora\""},
                          Case{"NoSuchFile-Plumora.ttf", "NoSuchFile-Plumora.ttf"}}) {
        // The log is emptied for each name, so the counts below belong to one case. Both labels
        // use the same missing font at sizes 80 and 40, and a single warning must cover the two.
        Log::clear();
        RefPtr<Label> a = Label::create("Plumora", c.name, 80);
        RefPtr<Label> b = Label::create("Plumora", c.name, 40);
        EXPECT_EQ(warningCount(), 1) << c.name;
        EXPECT_EQ(warningsContaining(c.warning), 1) << c.name;
        ASSERT_TRUE(a->getTexture()) << c.name;
        EXPECT_NEAR(a->getContentSize().width, 300, 3) << c.name;  // Liberation Sans
        EXPECT_NE(Font::pathFor(c.name).find("LiberationSans-Regular"), std::string::npos);
    }
}

TEST_F(LabelTest, FontFileOnTheSearchPath) {
    TempDir dir;
    // The bold file is copied because its width gives it away: 320 means Title.ttf was really
    // loaded, whereas the fallback to the regular face would measure about 300.
    std::filesystem::copy_file(Font::pathFor("Arial Bold"), dir / "Title.ttf");
    FileUtils::shared().setSearchPaths({dir.str()});
    RefPtr<Label> label = Label::create("Plumora", "Title.ttf", 80);
    EXPECT_NEAR(label->getContentSize().width, 320, 3);
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(LabelTest, RendersAgainOnlyWhenSomethingChanges) {
    RefPtr<Label> label = Label::create("Plumora", "Arial", 30);
    Texture* first = label->getTexture();
    // These three calls leave the rendered result as it was, so the label must keep its texture
    // and the pointer must not change.
    label->setString("Plumora");
    label->setColor(Color3B::white());
    label->setFontSize(30.2f);  // the same whole size
    EXPECT_EQ(label->getTexture(), first);
    struct Change {
        void (*apply)(Label*);
    };
    // The changes pile up on one label, so each has to differ from the state left by those before
    // it; the size, for example, goes from 30.2 to 31, which is another whole size. Colour is in
    // the list because it is rendered into the texture.
    for (const Change& c :
         {Change{[](Label* l) { l->setString("Other"); }}, Change{[](Label* l) {
              l->setColor({0, 0, 255});
          }},
          Change{[](Label* l) { l->setFontSize(31); }},
          Change{[](Label* l) { l->setFontName("Arial Bold"); }}, Change{[](Label* l) {
              l->setDimensions({300, 0});
          }},
          Change{[](Label* l) { l->setHorizontalAlignment(TextAlign::Left); }}}) {
        Texture* before = label->getTexture();
        c.apply(label.get());
        EXPECT_NE(label->getTexture(), before);
    }
}

TEST_F(LabelTest, EmptyTextHasNoTexture) {
    RefPtr<Label> label = Label::create("", "Arial", 30);
    EXPECT_FALSE(label->getTexture());
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    // The requested width holds even without text, while the automatic height stays 0 as there are
    // no lines.
    label->setDimensions({200, 0});
    EXPECT_EQ(label->getContentSize(), Size(200, 0));
    auto r = SdlRenderer::createSoftware(64, 64);
    label->visit(*r, AffineTransform::identity(), 1);  // draws nothing, no crash
}

TEST_F(LabelTest, DrawsItsColourAroundItsPosition) {
    auto r = SdlRenderer::createSoftware(768, 1024);
    r->beginFrame({768, 1024});
    r->clear({255, 255, 255, 255});
    RefPtr<Label> label = Label::create("Plumora", "Arial", 80);
    label->setColor({0, 0, 255});
    // This is the centre of the 768 × 1024 surface, so the expected box is the same whichever way
    // the y axis points.
    label->setPosition(384, 512);
    label->visit(*r, AffineTransform::identity(), 1);
    r->endFrame();
    // Text pixels are bluish (blue, or blended with white), inside the label's box.
    SDL_Rect ink = boundsOf(r->surface(), [](uint32_t p) { return p != kWhite; });
    Size size = label->getContentSize();
    EXPECT_GE(ink.x, int(384 - size.width / 2) - 1);
    EXPECT_LE(ink.w, int(384 + size.width / 2) + 1);
    EXPECT_GE(ink.y, int(512 - size.height / 2) - 1);
    EXPECT_LE(ink.h, int(512 + size.height / 2) + 1);
    EXPECT_GT(countPixels(r->surface(), [](uint32_t p) { return p == kBlue; }), 500);
    EXPECT_EQ(countPixels(r->surface(), [](uint32_t p) { return channel(p, 0) < channel(p, 16); }),
              0);  // never more red than blue
}

TEST_F(LabelTest, OtherScriptsFindAFontThatHasThem) {
    // Liberation Sans has Cyrillic and Greek, not Devanagari, Arabic or Japanese; those come
    // from another installed font. Each renders to real glyphs of some width.
    for (const char* text :
         {"Плюмора", "Πλουμόρα", "हिन्दी", "العربية", "日本語", "한국어", "ไทย"}) {
        RefPtr<Label> label = Label::create(text, "Arial", 30);
        ASSERT_TRUE(label->getTexture()) << text;
        EXPECT_GT(label->getContentSize().width, 20) << text;
        SDL_Surface* s = label->getTexture()->getSurface();
        // The top byte is alpha, so this counts pixels that are more than half opaque; a blank
        // texture would have the width but not the ink.
        EXPECT_GT(countPixels(s, [](uint32_t p) { return (p >> 24) > 128; }), 30) << text;
    }
    EXPECT_EQ(warningCount(), 0);
}

// A one-line label takes its size from measuring its text and renders the text only when it is
// drawn; the rendered text is exactly the size measured, in every script and with text that
// renders to nothing.
TEST_F(LabelTest, OneLineTextRendersToTheSizeMeasured) {
    for (const char* font : {"Arial", "Arial Bold"})
        for (int size : {17, 30, 61})
            for (const char* text : {"English", "Bosanski", "Tiếng Việt", "Плюмора", "Ελληνικά",
                                     "हिन्दी", "বাংলা", "العربية", "עברית", "日本語", "中文",
                                     "한국어", "ไทย", "abc 日本 xyz", " ", "  a  ", "\t", "😀"}) {
                SCOPED_TRACE(std::string(font) + " " + std::to_string(size) + " \"" + text + "\"");
                Size measured = Font::measure(font, size, text);
                SDL_Surface* rendered =
                    Font::render(font, size, text, {0, 0, 0}, 0, TextAlign::Center);
                Size renderedSize =
                    rendered ? Size(float(rendered->w), float(rendered->h)) : Size{};
                // The surface belongs to the caller, so it is freed here once its size has been
                // copied.
                if (rendered) SDL_FreeSurface(rendered);
                // Text that renders to nothing yields no surface, yet its measured size may still
                // have a height. A measured width of 0 is therefore compared as an empty size.
                EXPECT_EQ(renderedSize, measured.width > 0 ? measured : Size{});
            }
}

}  // namespace
}  // namespace engine::rendertest

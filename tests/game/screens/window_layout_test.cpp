// The menu screens at the window sizes of tall phones, phones and tablets in both orientations:
// what a finger needs is inside the window, and the title is never drawn under the opened
// settings row. Titles are measured by the part of their picture that is drawn, not by the
// picture's whole rectangle, whose transparent margins overlap by design.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/scene/Label.h"
#include "tests/game/screens/ScreensTest.h"

using namespace engine;

using namespace plumora;

namespace {

using WindowLayoutTest = ScreensTest;

struct Window {
    int width, height;
};
const Window kWindows[] = {{640, 1136}, {1080, 2340}, {1536, 2048}, {2048, 1536}};
const Rect kDesignWindow(0, 0, 768, 1024);

// The drawn part (at least half opaque) of a picture, in its own space (y up): its bounding
// rectangle, and column by column the top of what is drawn there.
struct Ink {
    Rect box;
    std::vector<std::optional<float>> columnTops;
};

Ink InkOf(const Texture* texture) {
    Ink ink;
    EXPECT_NE(texture, nullptr);
    if (!texture) return ink;
    const SDL_Surface* surface = texture->getSurface();
    ink.columnTops.resize(static_cast<size_t>(surface->w));
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) < 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            auto& columnTop = ink.columnTops[static_cast<size_t>(x)];
            if (!columnTop) columnTop = float(surface->h - y);  // rows run down, the space up
        }
    }
    if (right >= 0)
        ink.box = Rect(float(left), float(surface->h - 1 - bottom), float(right - left + 1),
                       float(bottom - top + 1));
    return ink;
}

// The highest point of `ink`, shown by `node` (scaled and moved, not turned), drawn over the
// window's columns from x0 to x1; none when nothing is drawn there.
std::optional<float> InkTopOver(const Node* node, const Ink& ink, float x0, float x1) {
    const AffineTransform world = node->nodeToWorldTransform();
    EXPECT_EQ(world.b, 0);
    EXPECT_EQ(world.c, 0);
    std::optional<float> highest;
    for (size_t x = 0; x < ink.columnTops.size(); ++x) {
        const float left = world.a * float(x) + world.tx, right = left + world.a;
        if (!ink.columnTops[x] || right <= x0 || left >= x1) continue;
        const float top = world.d * *ink.columnTops[x] + world.ty;
        highest = std::max(highest.value_or(top), top);
    }
    return highest;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

// Edges that only touch do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

std::string Describe(const Rect& r) {
    return testing::PrintToString(std::vector<float>{r.minX(), r.minY(), r.maxX(), r.maxY()});
}

}  // namespace

TEST_F(WindowLayoutTest, TheTitleStaysClearOfTheOpenedSettingsRowWhichStaysInTheWindow) {
    // A title picture, a one-line text title, a text title in two lines.
    for (const char* language : {"en", "el", "ta"}) {
        for (const Window& window : kWindows) {
            SCOPED_TRACE(testing::Message()
                         << language << " " << window.width << " x " << window.height);
            TitleScreen* title =
                titleReady({.language = language, .width = window.width, .height = window.height});
            ASSERT_NE(title, nullptr);
            SettingsPanel* panel = title->settingPanel;
            tapNode(panel->settingButton);
            seconds(1.1);  // the side buttons have slid out
            ASSERT_EQ(panel->isPanelOpen, 1);

            const Node* drawn = title->textTitle ? static_cast<const Node*>(title->titleLabel)
                                                 : static_cast<const Node*>(title->title);
            const Ink ink = InkOf(title->textTitle ? title->titleLabel->getTexture()
                                                   : title->title->getTexture());
            ASSERT_EQ(drawn->getContentSize().width, float(ink.columnTops.size()));
            // A whole pulse of the title picture, frame by frame.
            for (int frame = 0; frame < 200; ++frame) {
                const Rect titleInk = drawn->nodeToWorldTransform().applyToRect(ink.box);
                EXPECT_TRUE(Inside(titleInk, kDesignWindow)) << Describe(titleInk);
                for (MenuItemImage* button :
                     {panel->settingButton, panel->menuButton, panel->musicButton, panel->sfxButton,
                      panel->shareButton}) {
                    const Rect box = button->getWorldBoundingBox();
                    EXPECT_TRUE(Inside(box, kDesignWindow)) << button->getTag() << Describe(box);
                    std::optional<float> under = InkTopOver(drawn, ink, box.minX(), box.maxX());
                    EXPECT_LE(under.value_or(0), box.minY())
                        << "the title is drawn under button " << button->getTag() << " "
                        << Describe(box);
                }
                if (HasFailure()) return;
                frames(1);
            }
        }
    }
}

TEST_F(WindowLayoutTest, TheActivitySelectionsTopRowIsInTheWindow) {
    for (const Window& window : kWindows) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        TitleScreen* title = titleReady({.width = window.width, .height = window.height});
        ASSERT_NE(title, nullptr);
        tapAt(title, title->playButton);
        seconds(1.6);  // the buttons have popped in; their first pulse is a second away
        auto* level = screenAs<ActivitySelection>();
        ASSERT_NE(level, nullptr);
        const Rect home = level->homeButton->getWorldBoundingBox();
        const Rect language = level->languageButton->getWorldBoundingBox();
        EXPECT_TRUE(Inside(home, kDesignWindow)) << Describe(home);
        EXPECT_TRUE(Inside(language, kDesignWindow)) << Describe(language);
        EXPECT_FALSE(Overlap(home, language));
        // Where the tablet layout has them.
        EXPECT_NEAR(home.midY(), 978.1f, 0.01f);
        EXPECT_NEAR(language.midY(), 978.1f, 0.01f);
    }
}

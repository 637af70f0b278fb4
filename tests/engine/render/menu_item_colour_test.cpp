/*
 * Checks that the colour of a MenuItemImage multiplies whichever picture its state shows. SetUp
 * writes four plain grey bitmaps, so the grey level in a pixel tells which picture was drawn and
 * the ratio of its channels tells the tint. The test walks one item through its states and reads
 * the pixel at its centre each time.
 */
#include <SDL.h>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Menu.h"

namespace engine::rendertest {
namespace {

class MenuItemColourTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FileUtils::shared().setSearchPaths({dir.str()});
        for (auto [name, grey] : {std::pair{"normal.bmp", 255}, std::pair{"pressed.bmp", 128},
                                  std::pair{"off.bmp", 64}, std::pair{"other.bmp", 200}}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr,
                         SDL_MapRGBA(s->format, Uint8(grey), Uint8(grey), Uint8(grey), 255));
            SDL_SaveBMP(s, (dir / name).c_str());
            SDL_FreeSurface(s);
        }
    }
    // The pixel at the item's centre.
    static uint32_t shown(MenuItemImage* item) {
        auto r = SdlRenderer::createSoftware(100, 100);
        r->beginFrame({100, 100});
        r->clear({0, 0, 0, 255});
        item->visit(*r, AffineTransform::identity(), 1);
        r->endFrame();
        return pixelAt(r->surface(), 50, 50);
    }
    TempDir dir;
};

TEST_F(MenuItemColourTest, TheItemsColourTintsEachOfItsPictures) {
    RefPtr<MenuItemImage> item =
        MenuItemImage::create("normal.bmp", "pressed.bmp", "off.bmp", [](MenuItem*) {});
    item->setPosition(50, 50);
    item->setScale(4);
    EXPECT_EQ(shown(item.get()), 0xFFFFFFFFu);
    item->setColor({255, 0, 128});
    EXPECT_EQ(item->getColor(), Color3B(255, 0, 128));
    EXPECT_EQ(shown(item.get()), 0xFFFF0080u);
    item->selected();
    EXPECT_EQ(shown(item.get()), 0xFF800040u);  // 128 × (255, 0, 128) / 255
    item->unselected();
    item->setEnabled(false);
    // The disabled picture is grey 64: 64 × 128 / 255 is 32, or 0x20, in blue.
    EXPECT_EQ(shown(item.get()), 0xFF400020u);
    item->setEnabled(true);
    item->setNormalImage("other.bmp");  // a picture set later takes the colour too
    EXPECT_EQ(shown(item.get()), 0xFFC80064u);
    item->setColor(Color3B::white());
    // White multiplies by one, so the plain grey 200 (0xC8) comes back.
    EXPECT_EQ(shown(item.get()), 0xFFC8C8C8u);
}

}  // namespace
}  // namespace engine::rendertest

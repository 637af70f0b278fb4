/*
 * Paints a handful of small pictures with per-pixel functions, saves them as PNG files and runs
 * one scene that shows them moving. The launch step configures the director and writes the
 * pictures before it builds the scene, because the layer loads them by bare file name through the
 * search path. The layer's init() starts the looping actions and builds the menu, and the touch
 * handlers then steer the marker. Button B draws new sparkle places from the engine's shared
 * random source, so the picture follows the session's seed.
 */
#include "host/common/EngineDemo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/NativeCallbacks.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "host/common/DefaultApplication.h"

namespace host {
namespace {

using namespace engine;

constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kDemoHostClass = "org/plumora/EngineDemo";
constexpr int kSparkles = 6;

// ---- pictures ------------------------------------------------------------------------------

// ARGB of the pixel centre (x + 0.5, y + 0.5) of a w × h picture; 0 is transparent.
using Shader = std::function<uint32_t(float x, float y, float w, float h)>;

// Packs the channels as 0xAARRGGBB: argb(236, 92, 150) gives 0xFFEC5C96. The casts widen each byte
// first, since an alpha of 255 shifted by 24 would not fit a signed int.
uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// The surface format matches the layout of argb(), so shader values are stored unchanged. False
// when the surface cannot be made or the PNG cannot be saved.
bool writePicture(const std::filesystem::path& path, int w, int h, const Shader& shader) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed w * 4, so the row offset is added to a byte
        // pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < w; ++x) row[x] = shader(x + 0.5f, y + 0.5f, float(w), float(h));
    }
    bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Distance is measured in half widths, so the result is round only when w equals h. At 96 pixels
// the radius is 48 and the rim starts about 41.3 pixels from the centre.
Shader disc(uint32_t fill, uint32_t rim) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        float r = std::hypot(x - w / 2, y - h / 2) / (w / 2);
        return r > 1 ? 0 : r > 0.86f ? rim : fill;
    };
}

// The outline swings between 0.62 and 1 of the half width. |cos(2.5 * angle)| repeats every 72
// degrees, which makes five petals: full length at 0 degrees, the notch at 36. The heart ends at
// 0.3 and so stays inside the notches.
Shader flower(uint32_t fill, uint32_t heart) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        float dx = x - w / 2, dy = y - h / 2;
        float r = std::hypot(dx, dy) / (w / 2);
        float edge = 0.62f + 0.38f * std::fabs(std::cos(2.5f * std::atan2(dy, dx)));
        return r > edge ? 0 : r < 0.3f ? heart : fill;
    };
}

// m is the distance to the nearest side as a share of the shorter side. A 120-pixel block gets a
// 24-pixel border in `fill` around a 72-pixel square in `inner`; no pixel is transparent.
Shader block(uint32_t fill, uint32_t inner) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        float m = std::min({x, y, w - x, h - y}) / std::min(w, h);
        return m < 0.2f ? fill : inner;
    };
}

// A capsule: x is clamped to the line between the two cap centres and the distance is taken from
// there. At 220 × 90 the radius is 45 and cx runs from 45 to 175. The picture must be at least as
// wide as it is high, or the clamp's bounds would cross.
Shader button(uint32_t fill, uint32_t rim) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        float radius = h / 2;
        float cx = std::clamp(x, radius, w - radius);
        float d = std::hypot(x - cx, y - radius);
        if (d > radius) return 0;
        return d > radius - 6 ? rim : fill;
    };
}

// The two offsets, as shares of width and height, may add up to 0.5 at most. That limit touches
// the middle of every side and leaves the corners transparent.
Shader diamond(uint32_t fill) {
    return [=](float x, float y, float w, float h) -> uint32_t {
        return std::fabs(x - w / 2) / w + std::fabs(y - h / 2) / h > 0.5f ? 0 : fill;
    };
}

// Draws the demo's pictures into the writable directory and puts that folder on the search
// path (after the content pack). Drawn every launch: a few small files, always current.
void preparePictures() {
    FileUtils& files = FileUtils::shared();
    std::filesystem::path dir = std::filesystem::path(files.writablePath()) / "engine-demo";
    // With an error code the call does not throw; a folder that cannot be made shows up below as a
    // warning for the pictures that fail to save.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Picture {
        const char* name;
        int w, h;
        Shader shader;
    };
    const Picture pictures[] = {
        {"demo_ball.png", 96, 96, disc(argb(236, 92, 150), argb(150, 40, 90))},
        {"demo_flower.png", 160, 160, flower(argb(250, 200, 60), argb(230, 110, 40))},
        {"demo_block.png", 120, 120, block(argb(40, 150, 160), argb(120, 210, 210))},
        {"demo_marker.png", 64, 64, disc(argb(255, 255, 255, 160), argb(90, 40, 120))},
        {"demo_sparkle.png", 28, 28, diamond(argb(255, 255, 255))},
        {"demo_button_a.png", 220, 90, button(argb(90, 190, 110), argb(40, 110, 60))},
        {"demo_button_a_pressed.png", 220, 90, button(argb(50, 130, 70), argb(30, 80, 40))},
        {"demo_button_b.png", 220, 90, button(argb(245, 150, 60), argb(170, 90, 30))},
        {"demo_button_b_pressed.png", 220, 90, button(argb(190, 100, 30), argb(120, 60, 20))},
    };
    for (const Picture& picture : pictures) {
        if (!writePicture(dir / picture.name, picture.w, picture.h, picture.shader))
            Log::warning("demo: cannot write \"%s\"", (dir / picture.name).string().c_str());
    }
    files.addSearchPath(dir.string());
}

std::string describe(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : ", ") + arg;
    return text;
}

// Ties the demo to the host's life cycle. What background pauses, director and audio, foreground
// resumes, so the two overrides must stay a matching pair.
class EngineDemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director& director = Director::shared();
        // The layer's positions are hard-coded for this 768 × 1024 space.
        director.setDesignResolutionSize({768, 1024}, ResolutionPolicy::ExactFit);
        director.setDisplayStats(false);
        director.setAnimationInterval(1.0 / 60);
        // Must come before the scene is created, whose sprites look for these files.
        preparePictures();
        // HostSession::hostCallback("demoEcho", ...) ends here. The session reset clears the
        // callbacks, so each launch registers it again; it captures nothing and does not depend on
        // the layer's lifetime.
        NativeCallbacks::registerCallback("demoEcho", [](const std::vector<std::string>& args) {
            Log::debug("demo: demoEcho(%s)", describe(args).c_str());
        });
        director.runWithScene(EngineDemoLayer::scene());
        Log::debug("demo: launched at %.0f x %.0f pixels", director.getFrameSize().width,
                   director.getFrameSize().height);
        return true;
    }

    void applicationDidEnterBackground() override {
        Director::shared().pause();
        Audio::shared().pauseAll();
        Log::debug("demo: entered background");
    }

    void applicationWillEnterForeground() override {
        Director::shared().resume();
        Audio::shared().resumeAll();
        Log::debug("demo: entering foreground");
    }
};

}  // namespace

std::unique_ptr<Application> createEngineDemo() {
    return std::make_unique<EngineDemoApplication>();
}

// ---- the scene -----------------------------------------------------------------------------

Scene* EngineDemoLayer::scene() {
    Scene* scene = Scene::create();
    // Without a layer the scene is still returned, only empty. The plain Scene around the layer is
    // what makes runningScreenClass() report "EngineDemoLayer".
    if (EngineDemoLayer* layer = create()) scene->addChild(layer);
    return scene;
}

EngineDemoLayer* EngineDemoLayer::create() { return makeAutoreleased<EngineDemoLayer>(); }

bool EngineDemoLayer::init() {
    if (!Layer::init()) return false;
    Size win = Director::shared().getWinSize();

    // The backdrop picture is optional, with a plain colour in its place. The two axes scale
    // separately to fill the window, and the size check keeps an empty picture from dividing by
    // zero.
    if (FileUtils::shared().exists("Default.png")) {
        Sprite* picture = Sprite::create("Default.png");
        Size size = picture->getContentSize();
        if (size.width > 0 && size.height > 0)
            picture->setScale(win.width / size.width, win.height / size.height);
        picture->setPosition(win.width / 2, win.height / 2);
        addChild(picture, -10);
    } else {
        addChild(LayerColor::create({250, 226, 240, 255}), -10);
    }

    Sprite* flowerSprite = Sprite::create("demo_flower.png");
    flowerSprite->setPosition(384, 780);
    // Pulse (1.6 s a round) and turn (6 s) run as separate actions, since they change different
    // properties and have different periods.
    flowerSprite->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.8f, 1.3f), ScaleTo::create(0.8f, 1.0f)})));
    flowerSprite->runAction(RepeatForever::create(RotateBy::create(6, 360)));
    addChild(flowerSprite, 1, 101);

    Sprite* ball = Sprite::create("demo_ball.png");
    ball->setPosition(184, 600);
    // The two relative moves cancel out, so the ball swings between x 184 and 584 without
    // drifting.
    ball->runAction(
        RepeatForever::create(Sequence::create({EaseInOut(MoveBy::create(1.5f, {400, 0}), 2),
                                                EaseInOut(MoveBy::create(1.5f, {-400, 0}), 2)})));
    addChild(ball, 1, 102);

    Sprite* blockSprite = Sprite::create("demo_block.png");
    blockSprite->setPosition(200, 400);
    blockSprite->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    addChild(blockSprite, 1, 103);

    Sprite* fader = Sprite::create("demo_ball.png");
    fader->setPosition(568, 400);
    fader->setColor({120, 160, 255});
    fader->runAction(RepeatForever::create(Sequence::create(
        {FadeTo::create(1, 60), DelayTime::create(0.25f), FadeTo::create(1, 255)})));
    addChild(fader, 1, 104);

    // A finite action: the block drops in once and then only turns.
    Sprite* dropper = Sprite::create("demo_block.png");
    dropper->setScale(0.5f);
    // Starts above the top edge at 1024: the half-size block is 60 high, so its lower edge is at
    // 1070.
    dropper->setPosition(384, 1100);
    dropper->runAction(EaseBounceOut(MoveTo::create(1.2f, {384, 400})));
    addChild(dropper, 2, 105);

    for (int i = 0; i < kSparkles; ++i) {
        Sprite* sparkle = Sprite::create("demo_sparkle.png");
        addChild(sparkle, 3, 200 + i);
        sparkles.push_back(sparkle);
    }
    // Needs the list filled by the loop above, as it places just what `sparkles` holds.
    scatterSparkles();

    marker = Sprite::create("demo_marker.png");
    marker->setPosition(win.width / 2, win.height / 2);
    addChild(marker, 5, 106);

    buttonA =
        MenuItemImage::create("demo_button_a.png", "demo_button_a_pressed.png", [](MenuItem*) {
            Log::debug("demo: button A pressed");
            Audio::shared().playEffect(kButtonSound);
        });
    // Offsets from the menu's own origin. With buttons 220 wide at -170 and 170, a gap of 120
    // stays between them.
    buttonA->setPosition(-170, -380);
    buttonA->setTag(1);
    buttonB =
        MenuItemImage::create("demo_button_b.png", "demo_button_b_pressed.png", [this](MenuItem*) {
            Log::debug("demo: button B pressed");
            Audio::shared().playEffect(kButtonSound);
            // The signature describes a method that takes one string and returns nothing, so the
            // argument list must hold exactly one entry.
            HostCalls::callStatic(kDemoHostClass, "buttonPressed", "(Ljava/lang/String;)V", {"B"});
            scatterSparkles();
        });
    buttonB->setPosition(170, -380);
    buttonB->setTag(2);
    Menu* menu = Menu::create({buttonA, buttonB});
    addChild(menu, 10, 100);

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Random places and twinkle delays: the seed of the session shows in the dump.
void EngineDemoLayer::scatterSparkles() {
    // Takes three draws per sparkle, 18 in all, from the shared source. Any additional draw before
    // or between them changes the layout that a given seed produces.
    Random& random = Random::shared();
    for (Sprite* sparkle : sparkles) {
        // Ends the previous twinkle loop; otherwise each press of button B would stack another one
        // on the sprite.
        sparkle->stopAllActions();
        // x falls between 40 and 728, y between 520 and 980; draws of 0.5 give (384, 750).
        sparkle->setPosition(float(40 + random.uniformOpen() * 688),
                             float(520 + random.uniformOpen() * 460));
        // The delay is part of the loop, so it sets the period and not just the start: a draw of
        // 0.5 waits 0.7 s and makes a round of 1.5 s. Sparkles with different delays keep drifting
        // apart.
        float delay = float(0.2 + random.uniformOpen());
        sparkle->runAction(RepeatForever::create(Sequence::create(
            {DelayTime::create(delay), FadeOut::create(0.4f), FadeIn::create(0.4f)})));
    }
}

// Every touch is logged, but only the first of the batch steers the marker, which glides there in
// 0.15 s.
void EngineDemoLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    for (const Touch* touch : touches)
        Log::debug("demo: touch %d began at (%.0f, %.0f)", touch->id, touch->location.x,
                   touch->location.y);
    if (!touches.empty() && marker) {
        marker->stopAllActions();
        marker->runAction(MoveTo::create(0.15f, touches.front()->location));
    }
}

void EngineDemoLayer::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty() || !marker) return;
    // A glide still running from onTouchesBegan() would otherwise go on setting the position and
    // pull the marker off the finger.
    marker->stopAllActions();
    marker->setPosition(touches.front()->location);
}

void EngineDemoLayer::onTouchesEnded(const std::vector<Touch*>& touches) {
    for (const Touch* touch : touches)
        Log::debug("demo: touch %d ended at (%.0f, %.0f)", touch->id, touch->location.x,
                   touch->location.y);
}

// HostSession::background() queues such events for fingers still down. The marker stays where it
// was.
void EngineDemoLayer::onTouchesCancelled(const std::vector<Touch*>& touches) {
    for (const Touch* touch : touches) Log::debug("demo: touch %d cancelled", touch->id);
}

void EngineDemoLayer::onKeyBackClicked() { Log::debug("demo: back key"); }

}  // namespace host

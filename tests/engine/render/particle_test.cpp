/*
 * Checks a particle system from its plist definition to the quads it draws. The fixture writes
 * small definitions into a temporary search path, ParticleSystem::create loads them, and update
 * moves time on, in frames of 1/60 s or in one larger step. Tests then look at the particle count,
 * at whether the system is active, at the quads caught by a RecordingRenderer, or at real pixels.
 * The default definition is a burst without variance, so a test overrides just the keys it is
 * about and can predict the result exactly.
 */
#include "engine/scene/ParticleSystem.h"

#include <map>
#include <sstream>

#include "RenderTestSupport.h"
#include "engine/platform/Plist.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine::rendertest {
namespace {

constexpr float kFrame = 1.0f / 60;

// The search path points at the temporary folder, so a bare file name passed to create finds what
// define has just written there.
class ParticleTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FileUtils::shared().setSearchPaths({dir.str()});
    }
    // Writes a definition with the given keys (plist XML values; "" leaves a key out) over a
    // plain one: a burst of 50 still, opaque white particles of size 10 living 1 s.
    std::string define(const std::string& name, std::map<std::string, std::string> keys) {
        std::map<std::string, std::string> all = {
            {"maxParticles", "<integer>50</integer>"},
            {"emissionRate", "<real>0</real>"},
            {"duration", "<real>-1</real>"},
            {"life", "<real>1</real>"},
            {"lifeVariance", "<real>0</real>"},
            {"startSize", "<real>10</real>"},
            {"startSizeVariance", "<real>0</real>"},
            {"endSize", "<integer>-1</integer>"},
            {"speed", "<real>0</real>"},
            {"speedVariance", "<real>0</real>"},
            {"angle", "<real>90</real>"},
            {"angleVariance", "<real>0</real>"},
            {"endColor", "<array><real>1</real><real>1</real><real>1</real><real>1</real></array>"},
        };
        // A key given by the test replaces the plain value or is added to the set, so one map
        // covers both changed and extra keys.
        for (auto& [k, v] : keys) all[k] = v;
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (auto& [k, v] : all)
            if (!v.empty()) xml << "<key>" << k << "</key>" << v;
        xml << "</dict></plist>\n";
        dir.write(name, xml.str());
        return name;
    }
    static void step(ParticleSystem* p, float seconds) {
        // Time is turned into a whole number of frames by rounding, not by cutting off, so a
        // quotient that lands just under a whole number doesn't lose a frame: 0.9 s is 54 frames
        // and 0.25 s is 15.
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) p->update(kFrame);
    }
    TempDir dir;
};

// std::to_string writes six decimals, which is enough for the values used here to read back as the
// same float.
std::string real(float v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string color(float r, float g, float b, float a) {
    return "<array>" + real(r) + real(g) + real(b) + real(a) + "</array>";
}

TEST_F(ParticleTest, ReadsEveryKey) {
    // The pool size is written as a real and the rate as an integer, the reverse of the plain
    // definition, so both number types have to be accepted for either key.
    define("all.plist", {{"texture", "<string>dot.png</string>"},
                         {"maxParticles", "<real>12</real>"},
                         {"emissionRate", "<integer>3</integer>"},
                         {"duration", real(2)},
                         {"life", real(1.5f)},
                         {"lifeVariance", real(0.5f)},
                         {"startSize", real(20)},
                         {"startSizeVariance", real(2)},
                         {"endSize", real(5)},
                         {"endSizeVariance", real(1)},
                         {"speed", real(100)},
                         {"speedVariance", real(10)},
                         {"angle", real(45)},
                         {"angleVariance", real(5)},
                         {"gravityX", real(1)},
                         {"gravityY", real(-98)},
                         {"positionVarianceX", real(3)},
                         {"positionVarianceY", real(4)},
                         {"startColor", color(1, 0.5f, 0, 1)},
                         {"startColorVariance", color(0, 0, 0, 0.1f)},
                         {"endColor", color(0, 0, 1, 0)},
                         {"endColorVariance", color(0.1f, 0, 0, 0)},
                         {"rotationStart", real(10)},
                         {"rotationStartVariance", real(1)},
                         {"rotationEnd", real(90)},
                         {"rotationEndVariance", real(2)},
                         {"blendAdditive", "<true/>"}});
    std::optional<PlistValue> plist = loadPlist("all.plist");
    ASSERT_TRUE(plist);
    std::string why;
    // The reason for a rejected definition comes back through the string, which the assertion
    // below prints.
    std::optional<ParticleDefinition> d = ParticleDefinition::fromPlist(*plist, &why);
    ASSERT_TRUE(d) << why;
    EXPECT_EQ(d->texture, "dot.png");
    EXPECT_EQ(d->maxParticles, 12);
    EXPECT_EQ(d->emissionRate, 3);
    EXPECT_EQ(d->duration, 2);
    EXPECT_EQ(d->lifeVariance, 0.5f);
    EXPECT_EQ(d->endSize, 5);
    EXPECT_EQ(d->gravityY, -98);
    EXPECT_EQ(d->positionVarianceY, 4);
    EXPECT_EQ(d->startColor, (Color4F{1, 0.5f, 0, 1}));
    EXPECT_EQ(d->endColorVariance, (Color4F{0.1f, 0, 0, 0}));
    EXPECT_EQ(d->rotationEnd, 90);
    EXPECT_EQ(d->rotationEndVariance, 2);
    EXPECT_TRUE(d->blendAdditive);
}

TEST_F(ParticleTest, BurstEmitsThePoolAtOnce) {
    RefPtr<ParticleSystem> p = ParticleSystem::create(define("burst.plist", {}));
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
    // Creating the system emits nothing; the whole burst of 50 comes with the first update. After
    // it the system is no longer active although its particles are still alive, since active means
    // that more may be emitted.
    p->update(kFrame);
    EXPECT_EQ(p->getParticleCount(), 50u);
    EXPECT_FALSE(p->isActive());  // the burst is all there is
    // The first update plus 54 frames make 55 frames, or 0.92 s, which is inside the life of 1 s.
    // The 12 frames that follow bring it to 67, or 1.12 s, and by then all 50 have died.
    step(p.get(), 0.9f);
    EXPECT_EQ(p->getParticleCount(), 50u);
    step(p.get(), 0.2f);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(warningCount(), 0);
}

TEST_F(ParticleTest, ContinuousEmissionFollowsRateDurationAndPool) {
    struct Case {
        float rate, duration, life, seconds;
        size_t count;
        bool active;
    };
    // A life of 100 s outlasts the run, so in those cases the count is simply what was emitted.
    // With a life of 0.5 s the count settles at 10 × 0.5 = 5. At 120 per second two particles are
    // due in each frame, which makes 30 after 15 frames.
    for (const Case& c : {Case{10, -1, 100, 1, 10, true},          // endless: 10 per second
                          Case{10, -1, 100, 20, 50, true},         // ... up to the pool
                          Case{10, -1, 0.5f, 10, 5, true},         // steady state: rate × life
                          Case{10, 0.5f, 100, 1, 5, false},        // emits for half a second
                          Case{120, -1, 100, 0.25f, 30, true}}) {  // several per frame
        RefPtr<ParticleSystem> p =
            ParticleSystem::create(define("rate.plist", {{"emissionRate", real(c.rate)},
                                                         {"duration", real(c.duration)},
                                                         {"life", real(c.life)}}));
        step(p.get(), c.seconds);
        // One particle of slack allows for an emission or a death that falls right on a frame
        // boundary.
        EXPECT_NEAR(double(p->getParticleCount()), double(c.count), 1.0)
            << c.rate << " " << c.duration << " " << c.seconds;
        EXPECT_EQ(p->isActive(), c.active) << c.rate << " " << c.duration;
    }
}

TEST_F(ParticleTest, StopAndReset) {
    RefPtr<ParticleSystem> p = ParticleSystem::create(
        define("rate.plist", {{"emissionRate", real(10)}, {"life", real(100)}}));
    step(p.get(), 1);
    size_t out = p->getParticleCount();
    EXPECT_NEAR(double(out), 10, 1);
    // Stopping ends emission but leaves the living particles alone. Their life of 100 s rules out
    // deaths during the next second, so the count must stay exactly the same.
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    step(p.get(), 1);
    EXPECT_EQ(p->getParticleCount(), out);  // no new ones; the old ones live on
    // A reset drops the old particles and makes a stopped system emit again: half a second at 10
    // per second gives about 5.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
    step(p.get(), 0.5f);
    EXPECT_NEAR(double(p->getParticleCount()), 5, 1);
}

TEST_F(ParticleTest, ThePoolNeverGrows) {
    RefPtr<ParticleSystem> p =
        ParticleSystem::create(define("pool.plist", {{"maxParticles", "<integer>200</integer>"},
                                                     {"emissionRate", real(1000)},
                                                     {"life", real(0.3f)},
                                                     {"lifeVariance", real(0.2f)},
                                                     {"speed", real(50)},
                                                     {"speedVariance", real(50)},
                                                     {"angleVariance", real(180)}}));
    size_t capacity = p->getPoolCapacity();
    EXPECT_EQ(capacity, 200u);
    // Several rounds with a reset in between show that neither a full pool nor a restart changes
    // the capacity.
    for (int round = 0; round < 5; ++round) {
        step(p.get(), 2);
        EXPECT_LE(p->getParticleCount(), 200u);
        p->resetSystem();
    }
    EXPECT_EQ(p->getPoolCapacity(), capacity);
    // A huge pool is capped.
    RefPtr<ParticleSystem> big = ParticleSystem::create(
        define("big.plist", {{"maxParticles", "<integer>99999999</integer>"}}));
    EXPECT_EQ(big->getPoolCapacity(), size_t(ParticleDefinition::kMaxParticles));
}

TEST_F(ParticleTest, MissingOrMalformedDefinitionGivesAnEmptySystemAndOneWarning) {
    dir.write("garbage.plist", "this is not a plist <dict>");
    dir.write(
        "array.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><real>1</real></array></plist>");
    define("badtype.plist", {{"life", "<string>long</string>"}});
    define("badcolor.plist", {{"startColor", "<array><real>1</real></array>"}});
    // The five cases fail at different points: no file, text that doesn't parse, a root that is an
    // array and not a dictionary, a number given as a string, and a colour with one component
    // where color() writes four.
    for (const char* file :
         {"missing.plist", "garbage.plist", "array.plist", "badtype.plist", "badcolor.plist"}) {
        Log::clear();
        RefPtr<ParticleSystem> p = ParticleSystem::create(file);
        // A failed load still returns an object, so callers need no null check; the failure shows
        // in the warning, which names the file.
        ASSERT_TRUE(p) << file;
        EXPECT_EQ(warningCount(), 1) << file;
        EXPECT_EQ(warningsContaining(file), 1) << file;
        EXPECT_FALSE(p->isActive());
        // Resetting must not bring the empty system to life: a second of updates still yields no
        // particles and no quads.
        p->resetSystem();
        step(p.get(), 1);
        EXPECT_EQ(p->getParticleCount(), 0u) << file;
        RecordingRenderer r;
        p->visit(r, AffineTransform::identity(), 1);
        EXPECT_TRUE(r.quads.empty());
    }
}

TEST_F(ParticleTest, MissingKeysTakeTheDocumentedDefaults) {
    dir.write("bare.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>");
    RefPtr<ParticleSystem> p = ParticleSystem::create("bare.plist");
    // Leaving keys out is allowed and must not be reported, unlike a key with a value of the wrong
    // type.
    EXPECT_EQ(warningCount(), 0);
    const ParticleDefinition& d = p->getDefinition();
    EXPECT_EQ(d.maxParticles, 50);
    EXPECT_EQ(d.duration, 0.1f);
    EXPECT_EQ(d.startSize, 32);
    EXPECT_EQ(d.angleVariance, 180);
    EXPECT_EQ(d.endColor, (Color4F{1, 1, 1, 0}));
    EXPECT_EQ(p->getTexture(), ParticleSystem::defaultTexture());
    // A bare definition still works as an effect: one frame fills the default pool of 50.
    p->update(kFrame);
    EXPECT_EQ(p->getParticleCount(), 50u);
}

TEST_F(ParticleTest, MissingPictureUsesTheBuiltInDot) {
    RefPtr<ParticleSystem> none = ParticleSystem::create(define("none.plist", {}));
    // Leaving the texture key out is a normal choice and gives no warning. A picture that is named
    // but can't be used falls back to the same dot and is reported once.
    EXPECT_EQ(none->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_EQ(warningCount(), 0);
    RefPtr<ParticleSystem> missing = ParticleSystem::create(
        define("missing-pic.plist", {{"texture", "<string>nope.png</string>"}}));
    EXPECT_EQ(missing->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_EQ(warningsContaining("nope.png"), 1);
    // A path that climbs out of the search folder is treated like a missing picture: one warning
    // and the built-in dot.
    RefPtr<ParticleSystem> outside = ParticleSystem::create(
        define("outside.plist", {{"texture", "<string>../secret.png</string>"}}));
    EXPECT_EQ(outside->getTexture(), ParticleSystem::defaultTexture());
    EXPECT_EQ(warningsContaining("../secret.png"), 1);
    ASSERT_TRUE(ParticleSystem::defaultTexture());
    EXPECT_EQ(ParticleSystem::defaultTexture()->getPixelsWide(), 32);
}

// Where the particles are drawn, in world space.
std::vector<Vec2> drawnCentres(Node* root) {
    RecordingRenderer r;
    // Starting from the identity means the transforms of the root and of the nodes below it are
    // all part of the recorded positions.
    root->visit(r, AffineTransform::identity(), 1);
    std::vector<Vec2> out;
    for (const TexturedQuad& q : r.quads) out.push_back(RecordingRenderer::centre(q));
    return out;
}

TEST_F(ParticleTest, FreeParticlesStayGroupedOnesFollowTheEmitter) {
    struct Case {
        ParticlePositionType type;
        float expectedX;
    };
    for (const Case& c :
         {Case{ParticlePositionType::Free, 100}, Case{ParticlePositionType::Grouped, 300}}) {
        RefPtr<Node> parent = Node::create();
        // The parent's offset of (0, 50) and the emitter's position of (100, 100) put the particle
        // at (100, 150) at first.
        parent->setPosition(0, 50);
        ParticleSystem* p = ParticleSystem::create(
            define("one.plist", {{"maxParticles", "<integer>1</integer>"}, {"life", real(10)}}));
        p->setPositionType(c.type);
        p->setPosition(100, 100);
        parent->addChild(p);
        p->update(kFrame);
        ASSERT_EQ(drawnCentres(parent.get()).size(), 1u);
        EXPECT_EQ(drawnCentres(parent.get())[0], Vec2(100, 150));
        // Moving the emitter after the particle is out separates the two kinds: a free one stays
        // at x = 100, a grouped one goes along to 300.
        p->setPosition(300, 100);
        p->update(kFrame);
        std::vector<Vec2> centres = drawnCentres(parent.get());
        EXPECT_NEAR(centres[0].x, c.expectedX, 1e-3);
        EXPECT_NEAR(centres[0].y, 150, 1e-3);
        // Moving the parent moves both kinds.
        parent->setPosition(0, 0);
        EXPECT_NEAR(drawnCentres(parent.get())[0].y, 100, 1e-3);
    }
}

TEST_F(ParticleTest, ScaleEndSizeColourAndMotionReachTheQuads) {
    RefPtr<ParticleSystem> p =
        ParticleSystem::create(define("look.plist", {{"maxParticles", "<integer>1</integer>"},
                                                     {"life", real(1)},
                                                     {"startSize", real(10)},
                                                     {"speed", real(60)},
                                                     {"angle", real(0)},
                                                     {"startColor", color(1, 0, 0, 1)},
                                                     {"endColor", color(0, 0, 1, 0)},
                                                     {"rotationStart", real(0)},
                                                     {"rotationEnd", real(90)},
                                                     {"blendAdditive", "<true/>"}}));
    // The end size is set after loading and before the single particle is emitted, and it takes
    // the place of the one in the definition.
    p->setEndSize(30);
    p->setScale(2, 3);
    // One update both emits the particle and ages it by the full 0.5 s, so with a life of 1 s each
    // value below is halfway between its start and its end.
    p->update(0.5f);
    RecordingRenderer r;
    p->visit(r, AffineTransform::identity(), 1);
    ASSERT_EQ(r.quads.size(), 1u);
    const TexturedQuad& q = r.quads[0];
    // The quad keeps its own size of 20 without the emitter's scale, which is carried by toWorld
    // instead.
    EXPECT_NEAR(q.size.width, 20, 1e-3);                        // halfway from 10 to 30
    EXPECT_NEAR(RecordingRenderer::centre(q).x, 2 * 30, 1e-3);  // 60 pt/s × 0.5 s, scaled by 2
    EXPECT_NEAR(RecordingRenderer::centre(q).y, 0, 1e-3);
    EXPECT_NEAR(q.opacity, 0.5f, 1e-3);
    EXPECT_NEAR(q.color.r, 128, 1);
    EXPECT_NEAR(q.color.b, 128, 1);
    EXPECT_EQ(q.blend, BlendMode::Additive);
    // Rotated 45° clockwise, scaled 2 × 3 by the emitter.
    Vec2 x = Vec2(q.toWorld.a, q.toWorld.b);
    EXPECT_NEAR(x.x, 2 * std::cos(float(M_PI) / 4), 1e-3);
    EXPECT_NEAR(x.y, -3 * std::sin(float(M_PI) / 4), 1e-3);
}

TEST_F(ParticleTest, RunsInTheSceneAndIsReproducible) {
    auto run = [&] {
        // The variances draw on the shared random generator, so each run starts from the same seed
        // and a reset director; without that the two pictures could differ.
        Random::shared().seed(7);
        Director::shared().reset();
        Director::shared().setFrameSize({768, 1024});
        Director::shared().setDesignResolutionSize({768, 1024}, ResolutionPolicy::ExactFit);
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        ParticleSystem* p = ParticleSystem::create(
            define("spray.plist", {{"maxParticles", "<integer>100</integer>"},
                                   {"emissionRate", real(60)},
                                   {"life", real(0.5f)},
                                   {"lifeVariance", real(0.3f)},
                                   {"speed", real(200)},
                                   {"speedVariance", real(80)},
                                   {"angleVariance", real(60)},
                                   {"gravityY", real(-300)},
                                   {"positionVarianceX", real(20)},
                                   {"startSizeVariance", real(4)},
                                   {"startColorVariance", color(0.5f, 0.5f, 0.5f, 0)}}));
        p->setPosition(384, 512);
        layer->addChild(p, 10000);
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
        frames(30);
        EXPECT_GT(p->getParticleCount(), 10u);
        // The surface is half the design size in each direction, so the drawing is also scaled
        // down on its way to the pixels.
        auto r = SdlRenderer::createSoftware(384, 512);
        r->beginFrame(Director::shared().getWinSize());
        Director::shared().drawScene(*r);
        r->endFrame();
        SDL_Surface* s = r->surface();
        // The pixels are copied out because the surface belongs to the renderer, which goes away
        // when the lambda returns.
        return std::vector<uint8_t>(static_cast<uint8_t*>(s->pixels),
                                    static_cast<uint8_t*>(s->pixels) + s->pitch * s->h);
    };
    std::vector<uint8_t> first = run(), second = run();
    EXPECT_EQ(first, second);
    // Something besides the black window fill was drawn.
    size_t coloured = 0;
    // Three of the four bytes of a pixel are tested. The last is alpha, which is set even where
    // the picture is black and would make every pixel count.
    for (size_t i = 0; i + 3 < first.size(); i += 4)
        if (first[i] || first[i + 1] || first[i + 2]) ++coloured;
    EXPECT_GT(coloured, 100u);
}

TEST_F(ParticleTest, AutoRemoveOnFinish) {
    RefPtr<Node> parent = Node::create();
    ParticleSystem* p = ParticleSystem::create(define("short.plist", {{"life", real(0.1f)}}));
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p);
    // Three frames make 0.05 s, half the life, so the system is still in its parent. Six more
    // bring it to 0.15 s; the burst has died by then and the parent must be empty.
    step(p, 0.05f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    step(p, 0.1f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine::rendertest

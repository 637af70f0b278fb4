/*
 * Reads particle definitions from plists and runs emitters from them as scene nodes. Loading fills
 * definition_, reserves the particle pool, picks a texture and calls resetSystem(), which sets the
 * emission state. From then on each update() first emits, by rate or as one burst, then ages and
 * moves the live particles, and draw() turns each visible one into a textured quad. These steps
 * share definition_, the pool and the counters, so a changed setting is picked up at the next
 * update or draw. visit() must run before draw(), since it stores the parent transform that the
 * Free position type needs.
 */
#include "engine/scene/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace engine {
namespace {

constexpr const char* kTimerKey = "engine.ParticleSystem.update";
// Slack for comparing summed frame times, which can land a hair short of the interval or duration
// they should reach.
constexpr float kEpsilon = 1e-6f;

// Uniform in [-1, 1]; no draw at all when the variance is 0, so plain definitions use none.
float vary(float value, float variance) {
    // For example, 32 with variance 8 gives 24 to 40; a raw draw of 0.25 becomes -0.5 and yields
    // 28.
    if (variance == 0) return value;
    return value + variance * static_cast<float>(Random::shared().uniformClosed() * 2 - 1);
}

// Channels vary independently and draw in r, g, b, a order, which brace initialisation guarantees.
// Clamping means a start of 1 with a variance can only get darker.
Color4F varyColor(const Color4F& color, const Color4F& variance) {
    return {std::clamp(vary(color.r, variance.r), 0.0f, 1.0f),
            std::clamp(vary(color.g, variance.g), 0.0f, 1.0f),
            std::clamp(vary(color.b, variance.b), 0.0f, 1.0f),
            std::clamp(vary(color.a, variance.a), 0.0f, 1.0f)};
}

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// 0..1 (NaN as 0) to 0..255.
uint8_t toByte(float v) {
    // The added 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<uint8_t>((v > 0 ? std::min(v, 1.0f) : 0.0f) * 255 + 0.5f);
}

bool isNumber(const PlistValue& v) {
    return v.type() == PlistValue::Type::Integer || v.type() == PlistValue::Type::Real;
}

}  // namespace

// ---- definition --------------------------------------------------------------------------------

std::optional<ParticleDefinition> ParticleDefinition::fromPlist(const PlistValue& value,
                                                                std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<ParticleDefinition> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!value.isDictionary()) return fail("the root is not a dictionary");
    ParticleDefinition d;
    std::string bad;
    // A missing key keeps the default already in `out`. Once `bad` is set, later reads do nothing,
    // so the reported reason is the first fault found.
    auto number = [&](const char* key, float& out) {
        const PlistValue& v = value[key];
        if (v.isNull() || !bad.empty()) return;
        double real = v.asReal(std::nan(""));
        if (!isNumber(v) || !std::isfinite(real))
            bad = std::string(key) + " is not a number";
        else
            out = static_cast<float>(real);
    };
    auto color = [&](const char* key, Color4F& out) {
        const PlistValue& v = value[key];
        if (v.isNull() || !bad.empty()) return;
        float c[4];
        bool ok = v.isArray() && v.size() == 4;
        for (size_t i = 0; ok && i < 4; ++i) {
            double real = v.at(i).asReal(std::nan(""));
            ok = isNumber(v.at(i)) && std::isfinite(real);
            c[i] = static_cast<float>(real);
        }
        if (!ok)
            bad = std::string(key) + " is not an array of 4 numbers";
        else
            out = {c[0], c[1], c[2], c[3]};
    };

    // Read as a float to share number(), then turned back into an int once the range is known.
    float maxParticles = float(d.maxParticles);
    number("maxParticles", maxParticles);
    const PlistValue& texture = value["texture"];
    if (!texture.isNull() && texture.type() != PlistValue::Type::String && bad.empty())
        bad = "texture is not a string";
    d.texture = texture.asString();
    const PlistValue& additive = value["blendAdditive"];
    if (additive.type() == PlistValue::Type::Bool)
        d.blendAdditive = additive.asBool();
    else if (isNumber(additive))
        d.blendAdditive = additive.asReal() != 0;
    else if (!additive.isNull() && bad.empty())
        bad = "blendAdditive is not a boolean";

    number("emissionRate", d.emissionRate);
    number("duration", d.duration);
    number("life", d.life);
    number("lifeVariance", d.lifeVariance);
    number("startSize", d.startSize);
    number("startSizeVariance", d.startSizeVariance);
    number("endSize", d.endSize);
    number("endSizeVariance", d.endSizeVariance);
    number("speed", d.speed);
    number("speedVariance", d.speedVariance);
    number("angle", d.angle);
    number("angleVariance", d.angleVariance);
    number("gravityX", d.gravityX);
    number("gravityY", d.gravityY);
    number("positionVarianceX", d.positionVarianceX);
    number("positionVarianceY", d.positionVarianceY);
    color("startColor", d.startColor);
    color("startColorVariance", d.startColorVariance);
    color("endColor", d.endColor);
    color("endColorVariance", d.endColorVariance);
    number("rotationStart", d.rotationStart);
    number("rotationStartVariance", d.rotationStartVariance);
    number("rotationEnd", d.rotationEnd);
    number("rotationEndVariance", d.rotationEndVariance);
    if (!bad.empty()) return fail(bad);

    // Clamped before the cast, because converting a float beyond the int range is undefined. 12.7
    // becomes 12, and 1e9 becomes 10000.
    d.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0f, float(kMaxParticles)));
    d.emissionRate = std::max(0.0f, d.emissionRate);
    // Folds every negative duration into the one endless value.
    if (d.duration < 0) d.duration = kEndless;
    return d;
}

// ---- system ------------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto* system = new ParticleSystem();
    system->initWithFile(file);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithDefinition(const ParticleDefinition& definition) {
    auto* system = new ParticleSystem();
    system->initWithDefinition(definition);
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithFile(const std::string& file) {
    // Must be set before initWithDefinition(), which looks for the texture in this file's
    // directory.
    file_ = file;
    // Missing and unreadable files are warned about by the plist loader.
    std::optional<PlistValue> plist = loadPlist(file, PlistRoot::Dictionary);
    // With maxParticles 0 the node is still valid and can be placed in a scene, but resetSystem()
    // leaves it inactive.
    if (!plist) return initWithDefinition(ParticleDefinition::none());
    std::string why;
    std::optional<ParticleDefinition> definition = ParticleDefinition::fromPlist(*plist, &why);
    if (!definition) {
        Log::warning("malformed particle definition \"%s\": %s", file.c_str(), why.c_str());
        return initWithDefinition(ParticleDefinition::none());
    }
    return initWithDefinition(*definition);
}

bool ParticleSystem::initWithDefinition(const ParticleDefinition& definition) {
    definition_ = definition;
    // Definitions built in code do not pass through fromPlist(), so the limit is applied here too,
    // before it sizes the pool.
    definition_.maxParticles =
        std::clamp(definition_.maxParticles, 0, ParticleDefinition::kMaxParticles);
    particles_.clear();
    // Gives back the old pool first, since reserve() alone never shrinks one left by a larger
    // definition.
    particles_.shrink_to_fit();
    particles_.reserve(static_cast<size_t>(definition_.maxParticles));

    Texture* texture = nullptr;
    const std::string& name = definition_.texture;
    if (!name.empty()) {
        // Next to the definition file first, then on the search path.
        std::filesystem::path dir = std::filesystem::path(file_).parent_path();
        std::string sibling = dir.empty() ? std::string() : (dir / name).string();
        // For "effects/fire.plist" naming "spark.png" this tries "effects/spark.png", then
        // "spark.png". Existence is checked before loading, and when neither is found the default
        // dot is used.
        if (!sibling.empty() &&
            !FileUtils::shared().fullPathFor(sibling, NameOrigin::Content).empty())
            texture = TextureCache::shared().addImage(sibling);
        else if (!FileUtils::shared().locate(name, "picture", NameOrigin::Content).empty())
            texture = TextureCache::shared().addImage(name);
    }
    texture_ = texture ? texture : defaultTexture();
    resetSystem();
    return true;
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_ = texture ? texture : defaultTexture();
}

void ParticleSystem::setEmissionRate(float rate) {
    // A negative or non-finite rate becomes 0, which update() takes as burst mode, not as silence:
    // an active system whose burst is not done fills its pool on the next update.
    definition_.emissionRate = std::isfinite(rate) ? std::max(0.0f, rate) : 0;
}

// update() reads gravity on every step, so a change also bends the paths of particles already in
// flight.
void ParticleSystem::setGravity(Vec2 gravity) {
    definition_.gravityX = gravity.x;
    definition_.gravityY = gravity.y;
}

void ParticleSystem::setPositionVariance(Vec2 variance) {
    definition_.positionVarianceX = variance.x;
    definition_.positionVarianceY = variance.y;
}

// Only resetSystem() makes the system active again.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Setter changes in definition_ survive a reset; only the run state goes back to zero. An empty
// pool can never emit, so such a system starts inactive.
void ParticleSystem::resetSystem() {
    particles_.clear();  // keeps the pool
    active_ = definition_.maxParticles > 0;
    burstDone_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    schedule(kTimerKey, [this](float dt) { update(dt); });
}

// Adds one particle, turning its start and end values into rates per second so that update() only
// has to add. The order of the random draws is part of the result: moving them changes what a
// given seed produces.
void ParticleSystem::emit() {
    const ParticleDefinition& d = definition_;
    // A push beyond the capacity would reallocate the pool.
    if (particles_.size() >= particles_.capacity()) return;
    Particle p;
    float life = std::max(0.0f, vary(d.life, d.lifeVariance));
    p.timeToLive = life;
    p.position = {vary(0, d.positionVarianceX), vary(0, d.positionVarianceY)};
    p.origin = getPosition();
    Color4F start = varyColor(d.startColor, d.startColorVariance);
    Color4F end = varyColor(d.endColor, d.endColorVariance);
    // A life of 0 gives zero rates instead of a division by zero; update() drops such a particle
    // in the same step.
    float inverseLife = life > 0 ? 1 / life : 0;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                    (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife};
    p.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    // Only exactly -1 keeps the size, and then no random number is drawn for the end size.
    // Otherwise start 32, end 0 and life 2 give -16 per second.
    if (d.endSize == ParticleDefinition::kKeepStartSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, vary(d.endSize, d.endSizeVariance));
        p.deltaSize = (endSize - p.size) * inverseLife;
    }
    float direction = radians(vary(d.angle, d.angleVariance));
    float speed = vary(d.speed, d.speedVariance);
    p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
    p.rotation = vary(d.rotationStart, d.rotationStartVariance);
    float endRotation = vary(d.rotationEnd, d.rotationEndVariance);
    p.deltaRotation = (endRotation - p.rotation) * inverseLife;
    particles_.push_back(p);  // within the reserved pool: no allocation
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    const ParticleDefinition& d = definition_;
    // reserve() may allocate more than it was asked for, so maxParticles still sets the limit.
    size_t pool = std::min(particles_.capacity(), static_cast<size_t>(d.maxParticles));
    if (active_) {
        if (d.emissionRate > 0) {
            float interval = 1 / d.emissionRate;
            // Time is not banked while the pool is full; otherwise the backlog would burst out as
            // soon as particles died.
            if (particles_.size() < pool) emitCounter_ += dt;
            // At 50 per second the interval is 0.02, so a step of 0.05 emits two particles and
            // carries 0.01 over to the next update.
            while (particles_.size() < pool && emitCounter_ + kEpsilon >= interval) {
                emit();
                emitCounter_ -= interval;
            }
            // The epsilon can let a particle out slightly early and leave the counter just below
            // zero.
            emitCounter_ = std::max(0.0f, emitCounter_);
        } else if (!burstDone_) {
            while (particles_.size() < pool) emit();
            burstDone_ = true;
        }
        elapsed_ += dt;
        bool burstOver = d.emissionRate <= 0 && burstDone_;
        // Tested after emission, so a system with duration 0 still emits during its first update.
        // A negative duration never ends.
        bool timeOver = d.duration >= 0 && elapsed_ + kEpsilon >= d.duration;
        if (burstOver || timeOver) active_ = false;
    }

    Vec2 gravity{d.gravityX, d.gravityY};
    // Particles emitted above are advanced by the full dt as well.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Removes by moving the last particle into this slot, so nothing is shifted but the
            // drawing order may change. The index stays put because the moved particle has not
            // been advanced yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position: with gravity -100 and dt 0.1, a resting particle gets
        // velocity -10 and moves by -1 in this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Kept as the last statement, because the parent may hold the last reference to this node.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

// ---- drawing -----------------------------------------------------------------------------------

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                           float parentOpacity) {
    // Stored before Node::visit(), which leads to draw(); draw() itself is handed only the
    // combined node transform.
    parentToWorld_ = parentToWorld;
    Node::visit(renderer, parentToWorld, parentOpacity);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                          float displayedOpacity) {
    if (particles_.empty() || !texture_ || displayedOpacity <= 0) return;
    Size textureSize = texture_->getContentSize();
    if (textureSize.width <= 0 || textureSize.height <= 0) return;
    TexturedQuad quad;
    quad.texture = texture_.get();
    quad.source = {0, 0, textureSize.width, textureSize.height};
    quad.blend = definition_.blendAdditive ? BlendMode::Additive : BlendMode::Alpha;
    bool free = positionType_ == ParticlePositionType::Free;
    Vec2 now = getPosition();
    for (const Particle& p : particles_) {
        if (!(p.size > 0)) continue;
        float alpha = (p.color.a > 0 ? std::min(p.color.a, 1.0f) : 0.0f) * displayedOpacity;
        if (!(alpha > 0)) continue;
        AffineTransform base = nodeToWorld;
        if (free) {
            // Where the emitter was when the particle left it, in the parent's space.
            Vec2 shift = p.origin - now;
            // The shift cancels the emitter's movement since emission. For a particle emitted at x
            // = 100 with the emitter now at 130, it is -30. The emitter's current rotation and
            // scale still apply.
            base =
                parentToWorld_.after({1, 0, 0, 1, shift.x, shift.y}).after(nodeToParentTransform());
        }
        float angle = -radians(p.rotation);  // clockwise, as node rotation
        // Unrotated particles skip the trigonometry and get an exact identity rotation.
        float c = p.rotation == 0 ? 1 : std::cos(angle), s = p.rotation == 0 ? 0 : std::sin(angle);
        float half = p.size / 2;
        // Centre at the particle, rotated about it.
        AffineTransform local{c,
                              s,
                              -s,
                              c,
                              p.position.x - (c * half - s * half),
                              p.position.y - (s * half + c * half)};
        // The translation in `local` places the quad's corner so that its centre falls on the
        // particle: for size 32 without rotation, that is 16 left of and 16 below the position.
        quad.toWorld = base.after(local);
        quad.size = {p.size, p.size};
        quad.color = {toByte(p.color.r), toByte(p.color.g), toByte(p.color.b)};
        quad.opacity = alpha;
        renderer.drawQuad(quad);
    }
}

Texture* ParticleSystem::defaultTexture() {
    // Built on the first call and shared by all systems. If the surface cannot be made, the null
    // result is kept and draw() skips systems that use it.
    static RefPtr<Texture> dot = [] {
        constexpr int kSize = 32;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return RefPtr<Texture>();
        const float radius = kSize / 2.0f;
        for (int y = 0; y < kSize; ++y) {
            // The pitch is in bytes and may exceed the row's pixels, hence the byte arithmetic
            // before the cast.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    y * surface->pitch);
            for (int x = 0; x < kSize; ++x) {
                // Measured from pixel centres, which keeps the dot symmetric in an even-sized
                // picture.
                float dx = (x + 0.5f - radius) / radius, dy = (y + 0.5f - radius) / radius;
                float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                auto a = static_cast<uint32_t>(t * t * (3 - 2 * t) * 255 + 0.5f);  // smoothstep
                // White everywhere, with the shape only in alpha, so the particle's colour alone
                // sets the tint.
                row[x] = a << 24 | 0x00FFFFFFu;
            }
        }
        return RefPtr<Texture>(Texture::createWithSurface(surface, "(particle dot)"));
    }();
    return dot.get();
}

}  // namespace engine

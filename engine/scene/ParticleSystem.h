#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/media/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class PlistValue;

// An emitter definition: the keys of a particle definition file (docs/particles.md), with that
// document's defaults for keys a file leaves out — except `texture`, whose absence means the
// engine's built-in soft dot. Sizes and speeds are in points of the emitter's space, angles in
// degrees (0 = +x, 90 = up), times in seconds, colours r, g, b, a in 0..1. A value with a
// variance v stands for a uniform draw from value − v to value + v.
struct ParticleDefinition {
    std::string texture;     // picture of one particle; empty: a built-in soft round dot
    int maxParticles = 50;   // the pool; also the burst total
    float emissionRate = 0;  // per second; 0: the whole pool at once at the start
    float duration = 0.1f;   // seconds of emission (not used by a burst); -1: endless
    float life = 1, lifeVariance = 0.2f;
    float startSize = 32, startSizeVariance = 8;
    float endSize = -1, endSizeVariance = 0;  // endSize -1: keep the start size
    float speed = 100, speedVariance = 30;
    float angle = 90, angleVariance = 180;
    float gravityX = 0, gravityY = 0;
    float positionVarianceX = 0, positionVarianceY = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    bool blendAdditive = false;

    static constexpr int kMaxParticles = 10000;
    static constexpr float kEndless = -1;
    static constexpr float kKeepStartSize = -1;

    // A definition that emits nothing (what a missing or malformed file gives).
    static ParticleDefinition none() {
        ParticleDefinition d;
        d.maxParticles = 0;
        return d;
    }
    // Reads a definition; empty when the value is not a dictionary or a key holds a value of
    // the wrong kind (`why` then names it). Numbers may be integers or reals; unknown keys are
    // ignored; maxParticles is cut to 0..10000.
    static std::optional<ParticleDefinition> fromPlist(const PlistValue& value,
                                                       std::string* why = nullptr);
};

enum class ParticlePositionType {
    Free,     // a particle stays where it was emitted (in the parent's space) as the emitter moves
    Grouped,  // particles move with the emitter
};

// A particle emitter on the scene graph. Its particles live in a pool allocated once, when the
// definition is loaded (maxParticles, at most 10000); nothing is allocated per particle. It
// advances in a per-frame timer of its own while it is in the running scene, drawing random
// numbers from Random::shared(), so a run is reproducible.
//
// Life: a system is active (emitting) from its creation or resetSystem() until its duration has
// passed, stopSystem() is called, or (emissionRate 0) its one burst has been emitted; the
// particles already out then live on to the end of their lives. With auto-remove set, a system
// that is no longer active and has no particle left removes itself from its parent.
class ParticleSystem : public Node {
public:
    // The system of a definition file on the search path. A missing or malformed file gives
    // an empty system (no particles, never active) and one warning.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithDefinition(const ParticleDefinition& definition);
    bool initWithFile(const std::string& file);
    bool initWithDefinition(const ParticleDefinition& definition);
    const char* className() const override { return "ParticleSystem"; }

    const ParticleDefinition& getDefinition() const { return definition_; }
    const std::string& getFileName() const { return file_; }

    // Emitter settings, applied to particles emitted from then on.
    void setStartSize(float size) { definition_.startSize = size; }
    float getStartSize() const { return definition_.startSize; }
    void setEndSize(float size) { definition_.endSize = size; }
    float getEndSize() const { return definition_.endSize; }
    void setEmissionRate(float rate);
    void setDuration(float seconds) { definition_.duration = seconds; }
    void setGravity(Vec2 gravity);
    void setPositionVariance(Vec2 variance);
    void setBlendAdditive(bool additive) { definition_.blendAdditive = additive; }

    ParticlePositionType getPositionType() const { return positionType_; }
    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }

    // Ends emission; particles already out live on.
    void stopSystem();
    // Starts again from zero: every particle gone, emission (and its duration) from the start.
    void resetSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // The pool's size (its capacity never changes after loading).
    size_t getPoolCapacity() const { return particles_.capacity(); }
    Texture* getTexture() const { return texture_.get(); }
    Texture* drawnPicture() const override { return texture_.get(); }
    void setTexture(Texture* texture);

    // Advances emission and particles by dt seconds. Called by the system's own per-frame timer
    // while it is running; tests may call it directly.
    void update(float dt);

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               float parentOpacity) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              float displayedOpacity) override;

    // The soft round dot used when a definition names no picture (or a missing one).
    static Texture* defaultTexture();

private:
    struct Particle {
        Vec2 position;  // emitter space, relative to the emitter's position at emission
        Vec2 velocity;
        Vec2 origin;  // the emitter's position in its parent's space at emission (free mode)
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };
    void emit();

    ParticleDefinition definition_;
    std::string file_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool active_ = false;
    bool burstDone_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    AffineTransform parentToWorld_;  // set by visit for draw (the free mode needs it)
};

}  // namespace engine

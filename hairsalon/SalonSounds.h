#pragma once

#include <span>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Node.h"

namespace plumora {

// The salon's sounds that its tools start: the five that touch moves would pile up, each behind a
// guard (toolkit/GuardedSound.h) whose reset is a timer of the owning screen, the shampoo's drop,
// and the compliments that follow a step.
class SalonSounds {
public:
    enum class Guarded { Shower, Cream, Soap, Blower, Spray };

    explicit SalonSounds(engine::Node& owner) : owner_(owner) {}

    // Starts the sound unless its guard is up.
    void start(Guarded sound);
    // Stops the sound and lowers its guard.
    void stop(Guarded sound);
    // The drop's sound, cutting off the one before.
    void playDrop();
    // One of `choices` by chance (a single one without drawing), then spoken about half the
    // time; a null choice is silence.
    void sayCompliment(std::span<const char* const> choices);

    // The guards by their dump names, 0 or 1.
    nlohmann::json describe() const;

    bool showerSoundOn = false, creamSoundOn = false, soapSoundOn = false, blowerSoundOn = false,
         spraySoundOn = false;

private:
    struct GuardRow;
    static const GuardRow kGuards[];

    engine::Node& owner_;
    unsigned showerSoundId_ = 0, creamSoundId_ = 0, soapSoundId_ = 0, blowerSoundId_ = 0,
             spraySoundId_ = 0, dropSoundId_ = 0;
};

}  // namespace plumora

/*
 * Plays the sounds that the tools ask for while a finger moves. Each guarded kind has a table row
 * naming the flag and id members it works on, so starting and stopping share one path for all of
 * them. The drop keeps just its last id, and a compliment is drawn by chance and forgotten.
 */
#include "hairsalon/SalonSounds.h"

#include <nlohmann/json.hpp>

#include "app/Screen.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "toolkit/GuardedSound.h"

namespace plumora {

namespace {
constexpr const char* kDropSound = "HS_shampoo  drop.mp3";
}  // namespace

// A guarded sound: its flag and id members and the sound, whose guard comes down by the owner's
// timer `resetKey` after the reset time (the sound plays on).
struct SalonSounds::GuardRow {
    // Pointers to members, not references, so that one static table serves every SalonSounds;
    // start() and stop() apply them to their own object.
    bool SalonSounds::*on;
    unsigned SalonSounds::*id;
    GuardedSound sound;
};

// In the order of Guarded.
const SalonSounds::GuardRow SalonSounds::kGuards[] = {
    {&SalonSounds::showerSoundOn,
     &SalonSounds::showerSoundId_,
     {"HS_Shower.mp3", true, 2.55f, "showerSoundReset"}},
    {&SalonSounds::creamSoundOn,
     &SalonSounds::creamSoundId_,
     {"HS_pink cream.mp3", false, 1.02f, "creamSoundReset"}},
    {&SalonSounds::soapSoundOn,
     &SalonSounds::soapSoundId_,
     {"HS_soap rub.mp3", false, 1.28f, "soapSoundReset"}},
    {&SalonSounds::blowerSoundOn,
     &SalonSounds::blowerSoundId_,
     {"HS_blower.mp3", false, 7.01f, "blowerSoundReset"}},
    {&SalonSounds::spraySoundOn,
     &SalonSounds::spraySoundId_,
     {"HS_spray.mp3", true, 2.22f, "spraySoundReset"}},
};

void SalonSounds::start(Guarded sound) {
    // The enum value is the row index, so a new Guarded value needs its row at the same position.
    const GuardRow& row = kGuards[static_cast<size_t>(sound)];
    StartGuardedSound(owner_, this->*row.on, this->*row.id, row.sound);
}

void SalonSounds::stop(Guarded sound) {
    const GuardRow& row = kGuards[static_cast<size_t>(sound)];
    StopGuardedSound(owner_, this->*row.on, this->*row.id, row.sound.resetKey);
}

void SalonSounds::playDrop() {
    engine::Audio::shared().stopEffect(dropSoundId_);
    dropSoundId_ = PlayEffect(kDropSound);
}

void SalonSounds::sayCompliment(std::span<const char* const> choices) {
    // An empty list must leave here, since choices[0] below would read past its end.
    if (choices.empty()) return;
    size_t choice = 0;
    if (choices.size() > 1)
        choice = engine::Random::shared().next32() % static_cast<uint32_t>(choices.size());
    // An odd draw is silence. The choice was drawn before, so a silent turn uses up the same
    // random numbers as a spoken one.
    if (engine::Random::shared().next48() % 2 == 1) return;
    if (const char* voice = choices[choice]) PlayEffect(voice);
}

nlohmann::json SalonSounds::describe() const {
    auto flag = [](bool on) { return on ? 1 : 0; };
    return {
        {"showerSoundOn", flag(showerSoundOn)}, {"creamSoundOn", flag(creamSoundOn)},
        {"soapSoundOn", flag(soapSoundOn)},     {"blowerSoundOn", flag(blowerSoundOn)},
        {"spraySoundOn", flag(spraySoundOn)},
    };
}

}  // namespace plumora

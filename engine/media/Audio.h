#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RecentEntries.h"
#include "engine/media/AudioBackend.h"

namespace engine {

// One call the game made to the audio module.
struct AudioLogEntry {
    double time = 0;        // FrameClock::now()
    std::string op = {};    // "playMusic", "stopMusic", "musicVolume", "playEffect", "stopEffect",
                            // "stopAllEffects", "effectsVolume", "pauseAll", "resumeAll"
    std::string file = {};  // as the game named it (play operations)
    uint32_t id = 0;        // playEffect: the id handed out; stopEffect: the id asked for
    bool loop = false;      // play operations
    float volume = 0;       // volume operations, after clamping to 0..1

    bool operator==(const AudioLogEntry&) const = default;
};

// The audio module the game calls. Every call is recorded in the log, whatever the backend; sound
// files are looked up on the search path, and a missing one plays nothing (FileUtils records it).
class Audio {
public:
    Audio();

    static Audio& shared();
    // A fresh facade: silent backend, volumes 1, ids from 1 again, empty log.
    static void reset();

    // Null installs silence. The current volumes are applied to the new backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    void playMusic(const std::string& file, bool loop = true);
    void stopMusic();
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);  // clamped to 0..1
    float musicVolume() const { return musicVolume_; }

    // A new id (1, 2, 3, … never reused), also when the file is missing and nothing plays.
    uint32_t playEffect(const std::string& file, bool loop = false);
    void stopEffect(uint32_t id);
    void stopAllEffects();
    void setEffectsVolume(float volume);  // clamped to 0..1; applies to playing effects too
    float effectsVolume() const { return effectsVolume_; }

    void pauseAll();
    void resumeAll();

    // Every call, in order; a long session keeps at least its last 20 000 (RecentEntries).
    const std::vector<AudioLogEntry>& log() const { return log_.entries(); }
    size_t droppedLogEntries() const { return log_.dropped(); }
    void clearLog() { log_.clear(); }

private:
    void record(AudioLogEntry entry);

    std::unique_ptr<AudioBackend> backend_;
    RecentEntries<AudioLogEntry> log_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    uint32_t lastEffectId_ = 0;
    bool musicFound_ = false;  // the last playMusic named a file that exists
};

}  // namespace engine

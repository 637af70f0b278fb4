#pragma once

#include <cstdint>
#include <string>

#include "engine/action/Action.h"

namespace plumora {

// A timed step that plays a sound effect inside an action sequence: the effect starts (once, not
// looping) when the step starts and is stopped when the step stops — at the end of its duration
// or when it or its sequence is stopped early — so the duration bounds how long it is heard.
// The effects volume (sfx) is the audio module's business; the cue always plays.
class SoundCueAction : public engine::ActionInterval {
public:
    static SoundCueAction* create(const std::string& fileName, float duration);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    // A new cue with the same file and duration.
    SoundCueAction* reverse() const override;

    virtual const std::string& getFileName() const { return fileName; }
    // The id of the effect this cue started last; 0 until it has started.
    virtual uint32_t getID() const { return soundId; }
    virtual bool init(const std::string& file, float duration);
    // A fresh cue (id 0) with the same file and duration.
    SoundCueAction* clone() const override;

protected:
    std::string fileName;
    uint32_t soundId = 0;

private:
    bool playing_ = false;  // soundId is ours to stop
};

}  // namespace plumora

#pragma once

namespace engine {
class Node;
}

namespace plumora {

// One voice at a time for an activity that praises a pick: a random compliment or the
// activity's own voice, each keeping the others quiet for as long as it is heard. Its timers are
// the owner's (a leave stops them with the owner's); the owner outlives it.
class PraiseVoice {
public:
    explicit PraiseVoice(engine::Node& owner) : owner_(owner) {}

    // The voice heard now: the effect id of a voice played here, 1 for a sound the activity
    // plays itself, 0 while quiet.
    unsigned id() const { return id_; }
    bool busy() const { return id_ != 0; }

    // A random compliment (or, half the time, none) `delay` seconds from now, in place of one
    // already waiting; when it is due and a voice is still heard, nothing is spoken.
    void queueCompliment(float delay);
    void cancelCompliment();
    // Plays `file`, heard for `seconds`, now or as soon as the voice heard now ends.
    void playWhenFree(const char* file, float seconds);
    // Keeps quiet for `seconds` for a sound the activity plays itself.
    void holdFor(float seconds);

private:
    void playCompliment();
    void play(const char* file, float seconds);
    void hold(unsigned id, float seconds);
    void free();

    engine::Node& owner_;
    unsigned id_ = 0;
    const char* waiting_ = nullptr;  // the voice playWhenFree keeps for the end of the one heard
    float waitingSeconds_ = 0;
};

}  // namespace plumora

#pragma once

namespace engine {

// The virtual clock: seconds of game time, advanced only by the director's step(dt). Logs and
// recorders stamp their entries with it, so a run is reproducible frame for frame.
class FrameClock {
public:
    static double now() { return time_; }
    static long frame() { return frame_; }
    static void advance(double dt) {
        time_ += dt;
        ++frame_;
    }
    static void reset() {
        time_ = 0;
        frame_ = 0;
    }

private:
    static inline double time_ = 0;
    static inline long frame_ = 0;
};

}  // namespace engine

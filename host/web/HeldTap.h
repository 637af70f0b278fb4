#pragma once

#include <SDL.h>

#include <set>
#include <vector>

namespace host {

// A touch or mouse event (what a finger does on the canvas).
bool isPointerEvent(const SDL_Event& event);

// A tap made while the page cannot let it through yet (the activities' files still on their way),
// kept to be handed on once it can, so that what a child taps is not lost: the latest complete
// gesture (fingers or the mouse, from the first press until every one is lifted), or the one
// still under way. Its moves are kept up to a bound; SDL's mouse copies of touches are left out,
// as WindowInput leaves them out.
class HeldTap {
public:
    // Keeps `event` if it is a touch or mouse event (true), else leaves it to the caller.
    bool hold(const SDL_Event& event);
    // The kept events, in order; nothing is kept afterwards.
    std::vector<SDL_Event> release();
    // A gesture is kept (at least its press).
    bool holding() const { return !events_.empty(); }
    void clear();

private:
    static constexpr int kMaxMoves = 32;

    std::vector<SDL_Event> events_;
    std::set<SDL_FingerID> down_;  // the mouse as a key of its own
    int moves_ = 0;
};

}  // namespace host

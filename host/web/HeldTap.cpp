/*
 * Sorts SDL's mouse and finger events into presses, moves and releases, and stores those of one
 * gesture until release() hands them over. The set of pressed ids tells whether a gesture is still
 * under way, so a second finger joins it, while a press after the last lift starts afresh.
 */
#include "host/web/HeldTap.h"

#include <utility>

namespace host {

namespace {

// The mouse's key among the fingers' ids (SDL's touch ids are never negative).
constexpr SDL_FingerID kMouse = -1;

enum class Kind { Press, Move, Release, Other };

Kind kindOf(const SDL_Event& event, SDL_FingerID& id) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            // Motion events are read through event.button too: SDL lays out `which` at the same
            // place in both structures.
            if (event.button.which == SDL_TOUCH_MOUSEID) return Kind::Other;
            id = kMouse;
            if (event.type == SDL_MOUSEMOTION) return Kind::Move;
            if (event.button.button != SDL_BUTTON_LEFT) return Kind::Other;
            return event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return Kind::Other;
            id = event.tfinger.fingerId;
            return event.type == SDL_FINGERDOWN ? Kind::Press
                   : event.type == SDL_FINGERUP ? Kind::Release
                                                : Kind::Move;
        default:
            return Kind::Other;
    }
}

}  // namespace

bool isPointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

bool HeldTap::hold(const SDL_Event& event) {
    if (!isPointerEvent(event)) return false;
    SDL_FingerID id = 0;
    switch (kindOf(event, id)) {
        case Kind::Press:
            // A new gesture replaces a finished one.
            if (down_.empty()) clear();
            down_.insert(id);
            events_.push_back(event);
            break;
        case Kind::Move:
            // Moves past the bound are dropped, but the release is still kept: a press, 40 moves
            // and a release store 34 events.
            if (down_.count(id) && moves_ < kMaxMoves) {
                ++moves_;
                events_.push_back(event);
            }
            break;
        case Kind::Release:
            // A release whose press was not kept is dropped.
            if (down_.erase(id)) events_.push_back(event);
            break;
        case Kind::Other:
            break;
    }
    // Pointer events that were not stored also count as taken, so the caller does not handle them.
    return true;
}

std::vector<SDL_Event> HeldTap::release() {
    std::vector<SDL_Event> events = std::move(events_);
    clear();
    return events;
}

void HeldTap::clear() {
    events_.clear();
    down_.clear();
    moves_ = 0;
}

}  // namespace host

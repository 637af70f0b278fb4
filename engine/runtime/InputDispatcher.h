#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/runtime/Touch.h"

namespace engine {

class Layer;
class Node;

// Queues the host's touches and back-key presses and delivers them to the running scene's
// layers at the start of the next frame.
//
// Consecutive events of one phase form one delivery (a finger that moved twice in a frame is
// delivered once, at its latest place). Claiming layers (menus) are offered each new touch
// first, topmost (drawn last) first; what they claim goes to them alone until it ends, to no one
// once the claimer has left. The other touches go to every touch-enabled layer, in the order
// their touch handling was switched on. Only touches whose beginning was delivered are
// delivered further: a finger that went down during a scene transition is ignored until it lifts.
//
// A finger in progress always ends for whoever holds it: when any of its events is dropped (the
// application is paused, a transition runs, the frame's queue is full) or the scene changes, it
// is delivered as cancelled in that frame, and its further events are ignored until it lifts.
class InputDispatcher {
public:
    static InputDispatcher& shared();

    void registerTouches(Layer* layer);
    void unregisterTouches(Layer* layer);
    void registerKeypad(Layer* layer);
    void unregisterKeypad(Layer* layer);
    void unregisterLayer(Layer* layer);

    void queueTouch(TouchPhase phase, int id, Vec2 worldLocation);
    void queueBackKey();

    // Delivers what is queued to the layers under `scene`; with `deliver` false (paused, or a
    // transition is running) the queue is dropped instead.
    void dispatch(Node* scene, bool deliver);
    // Cancels every finger in progress (the scene changes).
    void cancelTouches();
    // Forgets fingers, queued input and layers, telling no one.
    void reset();

private:
    struct Event {
        bool backKey;
        TouchPhase phase;
        int id;
        Vec2 location;
    };
    void deliverTouches(Node* scene, TouchPhase phase, const std::vector<Event>& batch);
    // Delivers the fingers among `ids` that are in progress as cancelled.
    void cancelFingers(const std::set<int>& ids);
    void deliverBackKey();
    bool isTouchLayer(const Layer* layer) const;

    std::vector<Event> queue_;
    std::vector<Layer*> touchLayers_;
    std::vector<Layer*> keypadLayers_;
    std::map<int, Touch> active_;
    // A claimed finger's claimer; null once the claimer stopped taking touches.
    std::map<int, Layer*> claims_;
    // Fingers with an event in the queue, and those with an event dropped from a full queue.
    std::set<int> queuedFingers_;
    std::set<int> overflowedFingers_;
    bool queueOverflowWarned_ = false;
};

}  // namespace engine

/*
 * Turns the events queued since the last frame into touch and back-key callbacks on layers. The
 * queue functions only record; dispatch() takes the queue, groups touches into batches and hands
 * them to deliverTouches(), which updates the fingers in progress, offers new touches to claiming
 * layers and passes the rest to the other touch layers. Cancelling goes through the same delivery
 * path, so a finger's state is cleared in one place. Layers are held as plain pointers and must
 * unregister before they die. Callbacks may change the layer lists, so delivery works on copies
 * and checks registration again before each call.
 */
#include "engine/runtime/InputDispatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {

// A storm of touches beyond this many events per frame is dropped (with one warning).
constexpr size_t kMaxQueuedEvents = 512;

// Topmost first: the reverse of drawing order (children below zero, the node, the others).
void collectClaimers(Node* node, std::vector<Layer*>& out, const std::vector<Layer*>& touchLayers) {
    // A hidden node hides its whole subtree from claiming.
    if (!node->isVisible()) return;
    // Relies on the children being sorted by ascending z-order. With children at z -1, 0 and 2,
    // the walk visits 2, then 0, then the node itself, then -1.
    const auto& children = node->getChildren();
    auto child = children.rbegin();
    for (; child != children.rend() && (*child)->getLocalZOrder() >= 0; ++child)
        collectClaimers(*child, out, touchLayers);
    auto* layer = dynamic_cast<Layer*>(node);
    if (layer && layer->claimsTouches() &&
        std::find(touchLayers.begin(), touchLayers.end(), layer) != touchLayers.end())
        out.push_back(layer);
    for (; child != children.rend(); ++child) collectClaimers(*child, out, touchLayers);
}

}  // namespace

InputDispatcher& InputDispatcher::shared() {
    // Never destroyed: scenes still alive at exit must find it there.
    static InputDispatcher* dispatcher = new InputDispatcher();
    return *dispatcher;
}

// The check for duplicates matters: a layer listed twice would receive each unclaimed touch twice.
void InputDispatcher::registerTouches(Layer* layer) {
    if (!isTouchLayer(layer)) touchLayers_.push_back(layer);
}

void InputDispatcher::unregisterTouches(Layer* layer) {
    std::erase(touchLayers_, layer);
    // The claim is set to null rather than erased. Without an entry the finger would count as
    // unclaimed, and its next move would reach every ordinary touch layer in the middle of the
    // gesture.
    for (auto& claim : claims_)
        if (claim.second == layer) claim.second = nullptr;
}

void InputDispatcher::registerKeypad(Layer* layer) {
    if (std::find(keypadLayers_.begin(), keypadLayers_.end(), layer) == keypadLayers_.end())
        keypadLayers_.push_back(layer);
}

void InputDispatcher::unregisterKeypad(Layer* layer) { std::erase(keypadLayers_, layer); }

void InputDispatcher::unregisterLayer(Layer* layer) {
    unregisterTouches(layer);
    unregisterKeypad(layer);
}

bool InputDispatcher::isTouchLayer(const Layer* layer) const {
    return std::find(touchLayers_.begin(), touchLayers_.end(), layer) != touchLayers_.end();
}

void InputDispatcher::queueTouch(TouchPhase phase, int id, Vec2 location) {
    if (!std::isfinite(location.x) || !std::isfinite(location.y)) return;
    if (queue_.size() >= kMaxQueuedEvents) {
        if (!queueOverflowWarned_) Log::warning("too many touches in one frame; extra dropped");
        // Set back by dispatch(), so the warning appears at most once per frame's queue.
        queueOverflowWarned_ = true;
        // Only a finger that is or will be in progress has someone to tell.
        if (active_.count(id) || queuedFingers_.count(id)) overflowedFingers_.insert(id);
        return;
    }
    queue_.push_back({false, phase, id, location});
    queuedFingers_.insert(id);
}

// The phase, id and location are fillers: dispatch() tests backKey before it reads any of them. A
// press that finds the queue full is dropped without a warning.
void InputDispatcher::queueBackKey() {
    if (queue_.size() < kMaxQueuedEvents) queue_.push_back({true, TouchPhase::Began, 0, {}});
}

// The ids are copied first because delivering the cancellation erases entries from active_.
void InputDispatcher::cancelTouches() {
    std::set<int> ids;
    for (const auto& finger : active_) ids.insert(finger.first);
    cancelFingers(ids);
}

// Layers that are already running get no input after this until they register again.
void InputDispatcher::reset() {
    queue_.clear();
    queuedFingers_.clear();
    overflowedFingers_.clear();
    active_.clear();
    claims_.clear();
    touchLayers_.clear();
    keypadLayers_.clear();
}

// Order matters here: the queue is swapped out before any callback runs, so input queued by a
// callback waits for the next dispatch instead of changing the list being walked.
void InputDispatcher::dispatch(Node* scene, bool deliver) {
    std::vector<Event> events;
    events.swap(queue_);
    std::set<int> dropped;
    dropped.swap(overflowedFingers_);
    queuedFingers_.clear();
    queueOverflowWarned_ = false;
    // Queued back keys vanish here, while touched fingers join those from the overflow. A finger
    // in progress that has no event in this queue is left alone.
    if (!deliver || !scene) {
        for (const Event& e : events)
            if (!e.backKey) dropped.insert(e.id);
        cancelFingers(dropped);
        return;
    }
    size_t i = 0;
    while (i < events.size()) {
        if (events[i].backKey) {
            deliverBackKey();
            ++i;
            continue;
        }
        TouchPhase phase = events[i].phase;
        std::vector<Event> batch;
        // A change of phase or a back key ends the batch, which keeps the order of events. Moves
        // of finger 1 to A, finger 2 to B and finger 1 to C, followed by the end of finger 1, give
        // one move delivery (1 at C, 2 at B) and then one end delivery.
        while (i < events.size() && !events[i].backKey && events[i].phase == phase) {
            auto same = std::find_if(batch.begin(), batch.end(),
                                     [&](const Event& e) { return e.id == events[i].id; });
            if (same != batch.end())
                same->location = events[i].location;
            else
                batch.push_back(events[i]);
            ++i;
        }
        deliverTouches(scene, phase, batch);
    }
    // Comes after the normal deliveries, so a finger whose beginning was queued but whose end was
    // dropped has entered active_ by now and can be cancelled.
    cancelFingers(dropped);
}

// Ids that are not in progress are skipped, so callers may pass any set. The null scene is fine
// because deliverTouches() reads the scene only for the Began phase.
void InputDispatcher::cancelFingers(const std::set<int>& ids) {
    std::vector<Event> batch;
    for (int id : ids) {
        auto finger = active_.find(id);
        if (finger != active_.end())
            batch.push_back({false, TouchPhase::Cancelled, id, finger->second.location});
    }
    if (!batch.empty()) deliverTouches(nullptr, TouchPhase::Cancelled, batch);
}

void InputDispatcher::deliverTouches(Node* scene, TouchPhase phase,
                                     const std::vector<Event>& batch) {
    std::vector<Touch*> touches;
    for (const Event& e : batch) {
        auto it = active_.find(e.id);
        if (phase == TouchPhase::Began) {
            if (it != active_.end()) continue;  // a second "down" for a finger that is down
            // References into a std::map survive later insertions, so the pointers gathered in
            // touches stay valid while further fingers are added.
            Touch& t = active_[e.id];
            t = {e.id, e.location, e.location, e.location};
            touches.push_back(&t);
        } else {
            if (it == active_.end()) continue;
            // Since a batch holds one event per finger, previousLocation is the place last
            // delivered, and the difference covers the whole movement since then.
            it->second.previousLocation = it->second.location;
            it->second.location = e.location;
            touches.push_back(&it->second);
        }
    }
    if (touches.empty()) return;

    // Claimed touches first, each to its claimer alone.
    std::vector<Touch*> unclaimed;
    std::vector<Layer*> claimers;
    // Collected once for the whole batch, so the list can be out of date after the first claim
    // callback.
    if (phase == TouchPhase::Began) collectClaimers(scene, claimers, touchLayers_);
    for (Touch* touch : touches) {
        Layer* claimer = nullptr;
        if (phase == TouchPhase::Began) {
            for (Layer* candidate : claimers) {
                // Only the pointer is compared, so a layer that an earlier callback removed or
                // destroyed is skipped without being accessed.
                if (!isTouchLayer(candidate)) continue;
                // Keeps the layer alive if its own callback removes it from the scene.
                candidate->retain();
                bool claimed = candidate->onTouchClaimBegan(touch);
                candidate->release();
                if (claimed) {
                    claimer = candidate;
                    claims_[touch->id] = candidate;
                    break;
                }
            }
        } else {
            auto claim = claims_.find(touch->id);
            if (claim != claims_.end()) {
                claimer = claim->second;
                // Skips the unclaimed list as well, so no other layer picks up the finger.
                if (!claimer) continue;  // its claimer has left: it belongs to no one now
                claimer->retain();
                if (phase == TouchPhase::Moved)
                    claimer->onClaimedTouchMoved(touch);
                else if (phase == TouchPhase::Ended)
                    claimer->onClaimedTouchEnded(touch);
                else
                    claimer->onClaimedTouchCancelled(touch);
                claimer->release();
            }
        }
        if (!claimer) unclaimed.push_back(touch);
    }

    if (!unclaimed.empty()) {
        // Every layer is retained before the first callback, so none can be destroyed during the
        // loop. A layer registered meanwhile misses this delivery, and one unregistered meanwhile
        // fails the check below. Claiming layers are passed over: they get touches only through a
        // claim.
        std::vector<Layer*> layers = touchLayers_;
        for (Layer* layer : layers) layer->retain();
        for (Layer* layer : layers) {
            if (isTouchLayer(layer) && !layer->claimsTouches()) {
                switch (phase) {
                    case TouchPhase::Began:
                        layer->onTouchesBegan(unclaimed);
                        break;
                    case TouchPhase::Moved:
                        layer->onTouchesMoved(unclaimed);
                        break;
                    case TouchPhase::Ended:
                        layer->onTouchesEnded(unclaimed);
                        break;
                    case TouchPhase::Cancelled:
                        layer->onTouchesCancelled(unclaimed);
                        break;
                }
            }
            layer->release();
        }
    }

    // Erased only after all callbacks, because the Touch pointers handed to them point into
    // active_. Once erased, the id can begin a new touch.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const Event& e : batch) {
            active_.erase(e.id);
            claims_.erase(e.id);
        }
    }
}

// Every keypad layer gets the press, in order of registration; none can stop it. As with touches,
// the copy and the retains let a callback switch layers on or off.
void InputDispatcher::deliverBackKey() {
    std::vector<Layer*> layers = keypadLayers_;
    for (Layer* layer : layers) layer->retain();
    for (Layer* layer : layers) {
        if (std::find(keypadLayers_.begin(), keypadLayers_.end(), layer) != keypadLayers_.end())
            layer->onKeyBackClicked();
        layer->release();
    }
}

}  // namespace engine

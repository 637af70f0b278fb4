/*
 * Keeps actions moving on the nodes that hold them, through a list of nodes and a slot index
 * stored in each listed node. Adding appends, removing empties a slot, and update walks both lists
 * by index and then compacts. Because slots stay put until then, code called from an action's step
 * may add or remove without shifting what the loop has yet to visit.
 */
#include "engine/runtime/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager& ActionManager::shared() {
    // Never destroyed: scenes still alive at exit must find it there.
    static ActionManager* manager = new ActionManager();
    return *manager;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    for (const RefPtr<Action>& running : target->actions_) {
        if (running.get() == action) {
            Log::warning("runAction: the action is already running on this node; ignored");
            return;
        }
    }
    // The stamp holds back actions added during an update: added while tick_ is 8, an action is
    // skipped in that pass and stepped when tick_ is 9. Added between updates at 7, it is stepped
    // by the next one, which counts to 8 first.
    action->addedAtTick_ = tick_;
    target->actions_.push_back(action);
    // A negative index means the node is not listed, so a node with several actions still takes
    // one entry.
    if (target->actionListIndex_ < 0) {
        target->actionListIndex_ = static_cast<long>(targets_.size());
        targets_.push_back(target);
    }
    // Start after adding: starting may run further actions on the same node.
    RefPtr<Action> keep(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action, Node* target) {
    if (!action || !target) return;
    for (RefPtr<Action>& slot : target->actions_) {
        if (slot.get() == action) {
            // The slot is emptied before stop(), so a removal made from inside stop() no longer
            // finds this action. The break matters too: stop() may grow the vector, which would
            // invalidate the loop's iterators.
            RefPtr<Action> stopped = std::move(slot);
            slot.reset();
            stopped->stop();
            break;
        }
    }
    needsCompact_ = true;
}

void ActionManager::removeAllActions(Node* target) {
    if (!target) return;
    // All actions are moved out before the first stop(), so one started by a stop() is appended to
    // the node's list and survives this call.
    std::vector<RefPtr<Action>> stopped;
    for (RefPtr<Action>& slot : target->actions_) {
        if (slot) stopped.push_back(std::move(slot));
        slot.reset();
    }
    for (RefPtr<Action>& action : stopped) action->stop();
    needsCompact_ = true;
}

// Stops the first action with this tag; others sharing it keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target) return;
    for (RefPtr<Action>& slot : target->actions_) {
        if (slot && slot->getTag() == tag) {
            RefPtr<Action> stopped = std::move(slot);
            slot.reset();
            stopped->stop();
            break;
        }
    }
    needsCompact_ = true;
}

void ActionManager::forgetTarget(Node* target) {
    if (target->actionListIndex_ < 0) return;
    // Nulling the entry instead of erasing it keeps the indices stored in the other nodes right.
    targets_[static_cast<size_t>(target->actionListIndex_)] = nullptr;
    target->actionListIndex_ = -1;
    target->actions_.clear();
    needsCompact_ = true;
}

void ActionManager::update(float dt) {
    ++tick_;
    // Both counts are taken up front and the lists indexed, since a step may append and reallocate
    // them.
    const size_t targetCount = targets_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        Node* node = targets_[i];
        if (!node || !node->running_) continue;
        node->retain();  // an action may remove its own node from the scene
        const size_t actionCount = node->actions_.size();
        for (size_t j = 0; j < actionCount && node->running_; ++j) {
            RefPtr<Action> action = node->actions_[j];
            if (!action || action->addedAtTick_ == tick_) continue;
            action->step(dt);
            // The step may have removed this action or emptied the list, so the slot is checked
            // again before it is cleared; an action already removed is not stopped twice.
            if (action->isDone() && j < node->actions_.size() && node->actions_[j] == action) {
                node->actions_[j].reset();
                needsCompact_ = true;
                action->stop();
            }
        }
        node->release();
    }
    if (needsCompact_) compact();
}

void ActionManager::compact() {
    needsCompact_ = false;
    size_t kept = 0;
    for (Node* node : targets_) {
        if (!node) continue;
        auto& actions = node->actions_;
        std::erase(actions, RefPtr<Action>());
        if (actions.empty()) {
            node->actionListIndex_ = -1;
            continue;
        }
        node->actionListIndex_ = static_cast<long>(kept);
        // Writing while iterating is safe because kept never passes the read position: [A, null,
        // B] becomes [A, B], with B's index going from 2 to 1.
        targets_[kept++] = node;
    }
    targets_.resize(kept);
}

// Actions are dropped without stop(), and tick_ keeps counting.
void ActionManager::reset() {
    for (Node* node : targets_) {
        if (!node) continue;
        node->actions_.clear();
        node->actionListIndex_ = -1;
    }
    targets_.clear();
    needsCompact_ = false;
}

}  // namespace engine

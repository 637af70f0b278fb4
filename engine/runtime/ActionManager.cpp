#include "engine/runtime/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager& ActionManager::shared() {
    static ActionManager manager;
    return manager;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    for (const RefPtr<Action>& running : target->actions_) {
        if (running.get() == action) {
            Log::warning("runAction: the action is already running on this node; ignored");
            return;
        }
    }
    action->addedAtTick_ = tick_;
    target->actions_.push_back(action);
    if (!target->inActionList_) {
        target->inActionList_ = true;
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
            RefPtr<Action> stopped = std::move(slot);
            slot.reset();
            stopped->stop();
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActions(Node* target) {
    if (!target) return;
    std::vector<RefPtr<Action>> stopped;
    for (RefPtr<Action>& slot : target->actions_) {
        if (slot) stopped.push_back(std::move(slot));
        slot.reset();
    }
    for (RefPtr<Action>& action : stopped) action->stop();
    if (!updating_) compact();
}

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
    if (!updating_) compact();
}

void ActionManager::forgetTarget(Node* target) {
    if (!target->inActionList_) return;
    target->actions_.clear();
    target->inActionList_ = false;
    auto it = std::find(targets_.begin(), targets_.end(), target);
    if (it != targets_.end()) *it = nullptr;
    if (!updating_) compact();
}

void ActionManager::update(float dt) {
    ++tick_;
    updating_ = true;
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
            if (action->isDone() && j < node->actions_.size() && node->actions_[j] == action) {
                node->actions_[j].reset();
                action->stop();
            }
        }
        node->release();
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (Node*& node : targets_) {
        if (!node) continue;
        auto& actions = node->actions_;
        actions.erase(std::remove(actions.begin(), actions.end(), RefPtr<Action>()),
                      actions.end());
        if (actions.empty()) {
            node->inActionList_ = false;
            node = nullptr;
        }
    }
    targets_.erase(std::remove(targets_.begin(), targets_.end(), nullptr), targets_.end());
}

void ActionManager::reset() {
    for (Node* node : targets_) {
        if (!node) continue;
        node->actions_.clear();
        node->inActionList_ = false;
    }
    targets_.clear();
}

}  // namespace engine

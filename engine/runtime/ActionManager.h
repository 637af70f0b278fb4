#pragma once

#include <vector>

namespace engine {

class Action;
class Node;

// Steps the running actions of every running node once per frame. Actions belong to their node
// (Node keeps them); the manager only keeps the list of nodes that have actions.
//
// An action run during an update is first stepped in the next update, so its first step gets a
// whole frame's dt that began after it started. Stopping or running actions, or removing nodes,
// from inside an action's step is safe: removals are flagged and compacted after the update.
class ActionManager {
public:
    static ActionManager& shared();

    void addAction(Action* action, Node* target);
    // Each of these calls the action's stop().
    void removeAction(Action* action, Node* target);
    void removeAllActions(Node* target);
    void removeActionByTag(int tag, Node* target);
    // Drops the node's actions without stopping them (the node is being destroyed).
    void forgetTarget(Node* target);

    void update(float dt);
    // Forgets every target (between tests; nodes that still exist keep no actions).
    void reset();

private:
    void compact();

    std::vector<Node*> targets_;
    unsigned long tick_ = 0;
    bool updating_ = false;
};

}  // namespace engine

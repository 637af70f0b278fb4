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
// from inside an action's step is safe: removals only empty slots, and the lists are compacted at
// the end of the next update.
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
    // Drops emptied slots; runs after an update, so clearing many nodes costs one pass.
    void compact();

    std::vector<Node*> targets_;
    unsigned long tick_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine

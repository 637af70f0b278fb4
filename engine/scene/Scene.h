#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows: sized to the design (window) size, anchored at its
// centre but positioned by its corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* className() const override { return "Scene"; }
};

}  // namespace engine

#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace plumora {

// An eye's lens that looks towards a finger: while the finger moves, the lens stands off its rest
// place by `factor` times the finger's offset from `centre`; when the finger lifts, it is back at
// rest.
class EyeFollow {
public:
    EyeFollow() = default;
    // `lens` (owned by the scene graph) rests where it stands now.
    EyeFollow(engine::Node* lens, engine::Vec2 centre, float factor);

    void look(engine::Vec2 finger) const;
    void rest() const;
    engine::Vec2 home() const { return home_; }

private:
    engine::Node* lens_ = nullptr;
    engine::Vec2 home_, centre_;
    float factor_ = 0;
};

}  // namespace plumora

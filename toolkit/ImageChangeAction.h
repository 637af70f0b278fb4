#pragma once

#include <string>

#include "engine/action/Action.h"

namespace plumora {

// A timed step that swaps a sprite's picture inside an action sequence. When started on a sprite
// it runs on that sprite, as an action of its own, "wait for the duration, then show the whole
// picture `fileName`" (a one-frame animation of 0.1 s that keeps the new picture). Begun from
// inside a sequence, that inner action first steps in the next frame, so the picture changes one
// frame after the image change's clock started counting — as the enclosing sequence moves on
// when the duration has elapsed. Stopping this action leaves the swap pending; stopping all
// actions of the sprite cancels it.
class ImageChangeAction : public engine::ActionInterval {
public:
    static ImageChangeAction* create(const std::string& fileName, float duration);
    static ImageChangeAction* create(const std::string& fileName);

    void startWithTarget(engine::Node* target) override;
    void stop() override;

    virtual const std::string& getFileName() const { return fileName; }
    virtual bool init(const std::string& file, float duration);
    virtual bool init(const std::string& file) { return init(file, 0); }
    ImageChangeAction* clone() const override;

    // One frame of the swap animation lasts this long.
    static constexpr float kFrameSeconds = 0.1f;

protected:
    std::string fileName;
};

}  // namespace plumora

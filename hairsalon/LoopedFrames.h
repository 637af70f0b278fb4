#pragma once

#include <string>
#include <vector>

#include "engine/action/Actions.h"

namespace plumora {

// The pictures `files` shown in turn, `seconds` each, for ever.
inline engine::RepeatForever* LoopedFrames(const std::vector<std::string>& files, float seconds) {
    return engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithFiles(files, seconds)));
}

}  // namespace plumora

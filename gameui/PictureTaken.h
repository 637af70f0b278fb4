#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"

namespace plumora {

// What a child sees when a picture is taken for sharing: a white flash over the screen, then the
// picture itself, in a white frame, shrinks into the button that took it and is gone. Both go on
// top of the running scene and remove themselves; they are drawn after the picture was, so it
// never shows them.
void ShowPictureTaken(engine::RenderTexture* picture, const engine::Node& button);

// How long the answer lasts: the flash fades in kFlashSeconds, the picture flies in kFlySeconds.
inline constexpr float kFlashSeconds = 0.25f;
inline constexpr float kFlySeconds = 0.6f;

}  // namespace plumora

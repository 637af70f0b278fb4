#pragma once

#include "app/GameState.h"
#include "engine/core/Geometry.h"

namespace plumora {

// Layout factors of the 768 × 1024 design space over My_ScreenSize. With the launch values all
// three are 1; screens still place everything through them.
inline float POSX() {
    return My_ScreenSize.width < My_ScreenSize.height ? My_ScreenSize.width / 768.0f
                                                      : My_ScreenSize.width / 1024.0f;
}
inline float POSY() {
    return My_ScreenSize.width > My_ScreenSize.height ? My_ScreenSize.height / 768.0f
                                                      : My_ScreenSize.height / 1024.0f;
}
// The mean factor m: the uniform scale of buttons and icons.
inline float MeanScale() { return (POSX() + POSY()) / 2; }
// A design point placed through the factors.
inline engine::Vec2 DesignPoint(float x, float y) { return {x * POSX(), y * POSY()}; }

}  // namespace plumora

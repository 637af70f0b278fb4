#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/runtime/Touch.h"

// What the Java host's native calls do. The JNI entry points only convert their arguments and
// call one of these.
namespace jni_host {

void OnLoad(JavaVM* vm);
void SetPaths(const std::string& assetsDir, const std::string& writableDir);
// First call: frame size, application object, launch. Later calls: the host re-created its
// rendering surface.
void RendererInit(int width, int height);
void RenderFrame();
void Touches(engine::TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
             const std::vector<float>& ys);
void KeyBack();
void Pause();
void Resume();
// The shared game state as JSON text (for the host shell's tests).
std::string StateJson();

}  // namespace jni_host

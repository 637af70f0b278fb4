#pragma once

// The Java classes of the host shell that the game calls, in one place. A host shell must offer
// these classes with the methods the bridge names.
namespace plumora::host_classes {

inline constexpr const char* kHostActivity = "com/plumora/app/PlumoraActivity";
inline constexpr const char* kEngineActivity = "com/plumora/engine/EngineActivity";
inline constexpr const char* kNativeBridge = "com/plumora/app/NativeBridge";
inline constexpr const char* kAnalytics = "com/plumora/app/Analytics";
// The host's renderer, which declares the frame, touch and life-cycle natives.
inline constexpr const char* kEngineRenderer = "com/plumora/engine/EngineRenderer";

// "no arguments, returns the host activity"
inline constexpr const char* kReturnsHostActivity = "()Lcom/plumora/app/PlumoraActivity;";
inline constexpr const char* kTakesString = "(Ljava/lang/String;)V";
inline constexpr const char* kNoArguments = "()V";

}  // namespace plumora::host_classes

#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace plumora {

// What builds a scene, called only when the scene is wanted.
using SceneBuilder = std::function<engine::Scene*()>;

// What every screen of the game shares: a layer with a touch point, touch and back-key switches,
// the host-driven view scaling, the tap sound, and the fixed orders of building and leaving.
class Screen : public engine::Layer {
public:
    // The latest touch, in this layer's own space (an inset-shifted or scaled layer still hits
    // its own sprites).
    engine::Vec2 touchPoint;

    void enableTouches();
    void disableTouches();
    // disableTouches now, forget a pending enableTouches, and enableTouches again after `seconds`.
    void enableTouchesAfter(float seconds);
    void enableBackKey();

    // Applies ScalePixels at once, anchored at the top edge.
    void applyHostViewScale();
    // Every frame: a new ScalePixels waiting to be applied runs a 0.5 s scale, top edge fixed.
    void followHostViewScale(float dt);

    // The screen's tap sound (activities set the file).
    void playTapSound();
    // Shows the music and sound-effects switches as `music` and `sfx` now say. Every screen in a
    // running scene is told when a button flips one (SwitchMusic, SwitchSoundEffects), so that
    // all the buttons showing a switch agree. None by default.
    virtual void showSoundSwitches() {}

    void onEnter() override;
    void onExit() override;

    // The screen as QA tools see it: its class, touch point and switches, then describeState's
    // members.
    nlohmann::json describe() const;
    // The screen's own progress members by their names, one object of name → value pairs
    // (numbers, flags, text; a screen it holds by that screen's describe()). None by default.
    virtual nlohmann::json describeState() const;

protected:
    // Steps of building, in order: beginScreen first, then the screen's nodes, then finishScreen.
    struct Finish {
        bool shiftByInset = false;       // menu screens move the whole layer by the inset once
        std::string analyticsName;       // reported through Analytics::sendScreen
        bool applyViewScaleNow = false;  // applyHostViewScale
    };
    // Back key off, touches as given, texture cache purged.
    void beginScreen(bool touchesEnabled);
    // Inset shift, analytics, followHostViewScale every frame, the back key armed 1.5 s later.
    void finishScreen(const Finish& finish);

    // Leaving for another screen: every way out of every screen takes this one path. The leave's
    // own feedback comes first (the steps below that a screen asks for), then the next scene is
    // built, and only when it was built is this screen torn down and the next one faded to in
    // 1.5 s (or shown at once): this screen always loses its touches and its back key, and the
    // outgoing screen (this one, or the screen this panel is on) its timers and its own actions, so
    // nothing it scheduled (a voice cue, a sparkle) starts during the fade. Returns whether it
    // left: while a transition runs leaving is refused, and when the next scene cannot be built
    // this screen carries on (its flag and the host's more button as they were); either way with a
    // warning.
    struct Leave {
        bool* flagToClear = nullptr;  // isMainScreen, isLevelScreen
        bool hideMoreButton = false;
        // The actions of every node next to this one (itself included): under the scene for a
        // screen, under the screen for a panel on it.
        bool stopActions = false;
        bool purgeTextures = false;
        bool stopEffects = false;
        bool click = false;  // "Other button.mp3", after the effects were stopped
        bool fade = true;    // false: the next scene takes this one's place at once
    };
    bool leaveScreen(const SceneBuilder& next, const Leave& leave);
    // What else of its own the outgoing screen stops when it is left, with its timers and
    // actions: nothing by default.
    virtual void stopOnLeave() {}
    // The activities' way out (home button, back key): every action next to the screen stopped,
    // the textures purged, the effects stopped and the click when asked for.
    bool leaveActivity(const SceneBuilder& next, bool withClick);

    // Stores the first delivered touch, in this layer's space, as touchPoint and returns it.
    engine::Vec2 readTouch(const std::vector<engine::Touch*>& touches);

    std::string tapSoundFile;

private:
    // The screen that leaves when this one does: the outermost screen holding this one (itself
    // when it is on no other screen).
    Screen* outgoingScreen();
    void applyViewScale(engine::Vec2 anchor, float scaleY, bool animated);
};

// describe() of the screen in `scene` (its first child that is a Screen); null when it holds none.
nlohmann::json DescribeScreenIn(const engine::Node& scene);

// Allocates, initialises and autoreleases a screen; null when its init fails.
template <typename T>
T* CreateScreen() {
    return engine::makeAutoreleased<T>();
}

// A new scene holding a new screen as its only child (an empty scene when the screen failed).
template <typename T>
engine::Scene* SceneWithScreen() {
    engine::Scene* scene = engine::Scene::create();
    if (T* screen = CreateScreen<T>()) scene->addChild(screen);
    return scene;
}

// The menu-button animations: created at scale 0, a 0.5 s ease-in-out (rate 0.5) scale to m ...
void PopIn(engine::Node* button, float m);
// ... and, for ever, `delay` seconds of rest then a 0.2 s scale to 1.1 m and 0.2 s back to m.
void IdlePulse(engine::Node* button, float m, float delay);

// A room's full-screen background, added at z-order 0 at the screen centre: the tall phones'
// picture at its own size, the tablets' stretched over the window by (POSX, POSY).
engine::Sprite* AddRoomBackground(engine::Node* screen, const char* tabletFile,
                                  const char* tallPhoneFile);

// Uniform random values from the engine's 32-bit source: [lo, hi) and [lo, hi].
float RandomOpen(float lo, float hi);
float RandomClosed(float lo, float hi);

// Plays a sound effect once.
unsigned PlayEffect(const std::string& file);
// The two switches, whichever button flips them: `music` (or `sfx`) goes from 1 to 0 or back,
// its volume follows, and every running screen shows the new state (showSoundSwitches).
void SwitchMusic();
void SwitchSoundEffects();

// A content file name from a pattern with one %d: Numbered("makeup_lip_%d.png", 3) is
// "makeup_lip_3.png".
std::string Numbered(const char* pattern, int n);
// The sound of menu-type buttons.
inline constexpr const char* kOtherButtonSound = "Other button.mp3";

}  // namespace plumora

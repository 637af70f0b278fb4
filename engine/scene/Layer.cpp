/*
 * Connects a layer's input switches to the dispatcher and provides a layer filled with one colour.
 * The switches are remembered while the layer is not running; entering registers it and leaving
 * unregisters it, so only running layers receive input.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/InputDispatcher.h"

namespace engine {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

// The dispatcher does not own its layers, so no pointer to this one may remain there.
Layer::~Layer() { InputDispatcher::shared().unregisterLayer(this); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The size is read once; a later change of the design size does not resize the layer.
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // onEnter() registers from the stored flag later.
    if (!isRunning()) return;
    if (enabled)
        InputDispatcher::shared().registerTouches(this);
    else
        InputDispatcher::shared().unregisterTouches(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        InputDispatcher::shared().registerKeypad(this);
    else
        InputDispatcher::shared().unregisterKeypad(this);
}

void Layer::onEnter() {
    if (touchEnabled_) InputDispatcher::shared().registerTouches(this);
    if (keypadEnabled_) InputDispatcher::shared().registerKeypad(this);
    Node::onEnter();
}

// The flags stay set, so entering again restores the input.
void Layer::onExit() {
    InputDispatcher::shared().unregisterLayer(this);
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) {
    Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return makeAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    Layer::init();
    // Must follow Layer::init(), which sets the window size.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      float displayedOpacity) {
    Color3B c = getColor();
    Rect world = nodeToWorld.applyToRect({0, 0, getContentSize().width, getContentSize().height});
    // Adding 0.5 rounds to the nearest: opacity 0.5 gives 128. The colour's own alpha was stored
    // as the node's opacity in init().
    renderer.fillRect(world, {c.r, c.g, c.b, static_cast<uint8_t>(displayedOpacity * 255 + 0.5f)});
}

}  // namespace engine

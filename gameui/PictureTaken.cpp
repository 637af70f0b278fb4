#include "gameui/PictureTaken.h"

#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace plumora {

namespace {

// Above everything a screen puts in its scene.
constexpr int kOnTop = 1 << 20;
// The picture starts a little inside the window, so that it reads as a photograph lifted off
// the screen rather than the screen itself, and ends small over the button.
constexpr float kStartScale = 0.85f, kEndScale = 0.08f;
// The frame's width, in design units at the picture's full size.
constexpr float kFrame = 18;

engine::CallFunc* RemoveSelf(engine::Node* node) {
    return engine::CallFunc::create([node] { node->removeFromParent(); });
}

}  // namespace

void ShowPictureTaken(engine::RenderTexture* picture, const engine::Node& button) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || !picture || !button.getParent()) return;
    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Vec2 target = button.getParent()->convertToWorldSpace(button.getPosition());

    engine::LayerColor* frame = engine::LayerColor::create(
        {255, 255, 255, 255}, win.width + 2 * kFrame, win.height + 2 * kFrame);
    frame->setPosition(-kFrame, -kFrame);
    picture->addChild(frame, -1);
    picture->setScale(kStartScale);
    scene->addChild(picture, kOnTop);
    picture->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFlashSeconds / 2),
         engine::Spawn::create(
             {engine::Ease::create(engine::EaseCurve::In,
                                   engine::MoveTo::create(kFlySeconds, target), 2),
              engine::Ease::create(engine::EaseCurve::In,
                                   engine::ScaleTo::create(kFlySeconds, kEndScale), 2)}),
         RemoveSelf(picture)}));

    engine::LayerColor* flash = engine::LayerColor::create({255, 255, 255, 255});
    flash->setOpacity(200);
    scene->addChild(flash, kOnTop + 1);
    flash->runAction(
        engine::Sequence::create({engine::FadeOut::create(kFlashSeconds), RemoveSelf(flash)}));
}

}  // namespace plumora

#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/SplashActivity.h"
#include "tests/harness/HostFixture.h"
#include "toolkit/ScrollView.h"

// The game booted as a host boots it, its splash handing over to a scene with one plain layer on
// which a test puts its nodes. Frames are exactly 1/60 s; the audio log starts empty.
class ToolkitTest : public harness::HostFixture {
protected:
    void SetUp() override {
        savedMainScreen = plumora::SplashActivity::handOverScene;
        plumora::SplashActivity::handOverScene = [this] {
            engine::Scene* next = engine::Scene::create();
            layer = engine::Layer::create();
            next->addChild(layer);
            return next;
        };
        boot();
        for (int i = 0; i < 10 && !(layer && layer->isRunning()); ++i) frames(1);
        ASSERT_TRUE(layer && layer->isRunning()) << "the test layer never came on";
        engine::Audio::shared().clearLog();
        startFrame = engine::FrameClock::frame();
    }
    void TearDown() override {
        plumora::SplashActivity::handOverScene = savedMainScreen;
        plumora::ScrollView::barAnchorAtTop = true;
        HostFixture::TearDown();
    }

    // The audio calls of one kind ("playEffect", "stopEffect"), in order.
    std::vector<engine::AudioLogEntry> audioCalls(const std::string& op) const {
        std::vector<engine::AudioLogEntry> out;
        for (const auto& entry : audioLog())
            if (entry.op == op) out.push_back(entry);
        return out;
    }
    // A time of the virtual clock as the number of frames since the test began.
    long frameOf(double time) const { return std::lround(time * 60) - startFrame; }

    engine::Layer* layer = nullptr;
    long startFrame = 0;

private:
    std::function<engine::Scene*()> savedMainScreen;
};

#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// A director with a 768 × 1024 window and design space, reset around each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        engine::FrameClock::reset();
        engine::Director::shared().reset();
        engine::Director::shared().setFrameSize({768, 1024});
        engine::Director::shared().setDesignResolutionSize({768, 1024},
                                                           engine::ResolutionPolicy::ExactFit);
    }
    void TearDown() override { engine::Director::shared().reset(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(1.0 / 60);
    }

    // Runs a fresh scene holding one layer and enters it (one frame).
    engine::Layer* runLayer() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        frames(1);
        return layer;
    }
};

#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/TestDataDir.h"

namespace fb::test {

/// A clean headless engine per test, with a fresh data folder, the trace captured and the log silent.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSilent(true);
        Log::Clear();
        Trace::SetCapture(true);
        Trace::ClearCaptured();
        dataDir = TestDataDir();
        EngineConfig config;
        config.headless = true;
        config.dataDir = dataDir;
        config.seed = 12345;
        Engine::Init(config);
        InstallBackends();
        Random::InitState(12345);
    }
    void TearDown() override {
        Engine::Shutdown();
        Trace::SetCapture(false);
        Trace::ClearCaptured();
        RemoveTestDataDir(dataDir);
    }
    /// The user interface, physics and the null audio system by default (so source clocks advance
    /// and clips end as they would).
    virtual void InstallBackends() {
        InstallUI();
        Physics::Install();
        InstallAudio(true);
    }
    /// Runs n frames of 1/60 s.
    void Step(int n = 1) { Engine::RunFrames(n); }
    /// Presses and releases finger 0 at the centre of a UI object's rectangle, a frame each.
    void Tap(GameObject& go) {
        Vector2 p = go.GetComponent<RectTransform>()->screenRect().center();
        Input::FingerDown(0, p);
        Step();
        Input::FingerUp(0, p);
        Step();
    }

    std::string dataDir;
};

}  // namespace fb::test

#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UISystem.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/random/Random.h"

namespace fb::test {

/// A clean headless engine per test, with a fresh data folder, the trace captured and the log silent.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSilent(true);
        Log::Clear();
        Trace::SetCapture(true);
        Trace::ClearCaptured();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() / "fidgetbox-tests" /
                   (std::string(info->test_suite_name()) + "." + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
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
        std::filesystem::remove_all(dataDir);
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

    std::string dataDir;
};

}  // namespace fb::test

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "apps/fidgetbox/Stats.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using FrameStatsTest = test::EngineTest;

// The build frame is the first frame whose scene load built the requested scene, wherever in the
// run it falls and whatever else loads before or after it.
TEST_F(FrameStatsTest, BuildFrameIsTheFirstFrameThatBuiltTheRequestedScene) {
    struct Load {
        int frame;
        const char* scene;
    };
    struct Case {
        const char* requested;
        std::vector<Load> loads;
        int expected;  // index of the frame whose builder ran for the first "requested" scene, -1: none
    } cases[] = {
        {"Home", {{0, "Home"}}, 1},                             // an asynchronous load swaps a frame later
        {"Toy", {{0, "Home"}, {10, "Toy"}, {20, "Home"}}, 11},  // the home scene before it does not count
        {"Toy", {{5, "Toy"}, {15, "Toy"}}, 6},                  // a second visit is not the build frame
        {"Toy", {{0, "Home"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        SceneManager::Reset();
        int frame = 0, builtAt = -1;
        auto marker = [&](const char* name) {
            return [&, name](Scene&) {
                GameObject::Create(name);
                if (builtAt < 0 && std::string(name) == c.requested) builtAt = frame;
            };
        };
        SceneManager::SetBuildList({{"Boot", [](Scene&) {}}, {"Home", marker("Home")}, {"Toy", marker("Toy")}});
        SceneManager::LoadScene(0);
        FrameStats stats(c.requested);
        for (frame = 0; frame < 30; ++frame) {
            for (const Load& l : c.loads)
                if (l.frame == frame) SceneManager::LoadSceneAsync(l.scene);
            stats.BeginFrame();
            Engine::Frame(Engine::kHeadlessDelta);
            stats.EndFrame();
        }
        EXPECT_EQ(builtAt, c.expected);
        EXPECT_EQ(stats.buildFrame(), c.expected);
        const std::string report = stats.Report();
        EXPECT_TRUE(std::regex_search(
            report, std::regex(c.expected < 0 ? "build frame none;" : "build frame [0-9]+\\.[0-9]{3} ms;")))
            << report;
    }
}

}  // namespace
}  // namespace fb

/*
 * Feeds finger and key events to Input, directly or through a ReplayPlayer, and checks what its
 * getters report frame by frame. Events only show up once Step has run a frame, so the checks on
 * touches and keys come after a step. The replay tests parse JSON lines into events and hand them
 * to a player added as an engine system; the last one records a key press, restarts the engine and
 * expects the press in the same frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using InputTest = test::EngineTest;

// Looks a finger up among the current touches. A missing finger fails the test here, so the
// Canceled returned to let it go on cannot pass for a real cancel.
TouchPhase PhaseOf(int finger) {
    for (auto& t : Input::touches())
        if (t.fingerId == finger) return t.phase;
    ADD_FAILURE() << "no finger " << finger;
    return TouchPhase::Canceled;
}

TEST_F(InputTest, TouchPhasesFollowTheFingerAndFingerZeroIsThePointer) {
    Input::FingerDown(0, {100, 200});
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);  // no event: keeps its place
    EXPECT_FALSE(Input::GetMouseButtonDown());
    Input::FingerMove(0, {110, 190});
    Input::FingerDown(1, {300, 300});
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    // The delta is new minus old position: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
    EXPECT_EQ(Input::touchCount(), 2);
    Input::FingerUp(0, {110, 190});
    Input::FingerCancel(1);
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    EXPECT_EQ(PhaseOf(1), TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
    Step();
    // Ended and cancelled touches stay listed for one frame and are then gone, while the pointer
    // keeps the place where finger 0 was last seen.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 190, 0));
}

TEST_F(InputTest, ATapWithinOneFrameIsNotLost) {
    Input::FingerDown(0, {5, 5});
    // Both events arrive before a single step. They are spread over two frames, press first and
    // release in the next, so code that polls once per frame sees both.
    Input::FingerUp(0, {5, 5});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST_F(InputTest, OverUiHookAnswersForPointerAndFingers) {
    // Only heights below 100 count as UI: finger 0 at 50 is over it and finger 3 at 500 is not.
    // Finger 7 was never put down and so answers false.
    Input::SetOverUIHook([](Vector2 p) { return p.y < 100; });
    Input::FingerDown(0, {10, 50});
    Input::FingerDown(3, {10, 500});
    Step();
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_TRUE(Input::IsPointerOverUI(0));
    EXPECT_FALSE(Input::IsPointerOverUI(3));
    EXPECT_FALSE(Input::IsPointerOverUI(7));
}

TEST_F(InputTest, ReplayFeedsEventsInTheirFrameFromTopLeftFractions) {
    auto events = ReplayPlayer::Parse(
        "{\"frame\": 2, \"finger\": 0, \"action\": \"down\", \"x\": 0.25, \"y\": 0.25}\n"
        "not json\n"
        "{\"frame\": 3, \"finger\": 0, \"action\": \"fly\", \"x\": 0, \"y\": 0}\n"
        "{\"frame\": 4, \"finger\": 0, \"action\": \"up\", \"x\": 0.5, \"y\": 1.0}\n");
    // The line that is not JSON and the one with the unknown action "fly" are dropped, and the
    // valid lines around them survive.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);  // one line for all the bad lines
    auto& replay = static_cast<ReplayPlayer&>(Engine::AddSystem(std::make_unique<ReplayPlayer>()));
    replay.SetEvents(events);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Replay heights run from the top and screen positions from the bottom, so y = 0.25 becomes 1
    // - 0.25 = 0.75 of the height. By the same rule the later y = 1.0 lands at 0.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(Screen::width() * 0.25f, Screen::height() * 0.75f));
    Step(2);
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), Vector3(Screen::width() * 0.5f, 0, 0));
    EXPECT_TRUE(replay.finished());
}

// Looping: each round starts the frame after the last event; a finger the replay leaves down is
// lifted before the next round presses it again.
TEST_F(InputTest, ALoopedReplayStartsAgainAfterItsLastEventAndLiftsHeldFingers) {
    auto events = ReplayPlayer::Parse(
        "{\"frame\": 2, \"finger\": 0, \"action\": \"down\", \"x\": 0.5, \"y\": 0.5}\n"
        "{\"frame\": 3, \"finger\": 1, \"action\": \"down\", \"x\": 0.2, \"y\": 0.2}\n"
        "{\"frame\": 4, \"finger\": 0, \"action\": \"up\", \"x\": 0.5, \"y\": 0.5}\n");
    auto& replay = static_cast<ReplayPlayer&>(Engine::AddSystem(std::make_unique<ReplayPlayer>()));
    replay.SetEvents(events);
    replay.SetLoop(true);
    std::vector<uint64_t> pressed, lifted;
    // Frames are counted from here, so the expected lists do not depend on where the frame counter
    // stood.
    const uint64_t start = Time::frameCount();
    // Sixteen frames cover three full rounds of five and the start of a fourth, whose first frame
    // lifts finger 1 for the last time.
    for (int f = 0; f < 16; ++f) {
        Step();
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Began) pressed.push_back(Time::frameCount() - start);
            if (t.phase == TouchPhase::Ended) lifted.push_back(Time::frameCount() - start);
        }
    }
    // Rounds start at frames 0, 5 and 10: fingers 0 and 1 pressed at +2 and +3, finger 0 lifted
    // at +4, finger 1 lifted as the next round begins.
    EXPECT_EQ(pressed, (std::vector<uint64_t>{2, 3, 7, 8, 12, 13}));
    // The last event is in frame 4, so a round takes 5 frames. Finger 0 goes up at 4, 9 and 14,
    // finger 1 at 5, 10 and 15.
    EXPECT_EQ(lifted, (std::vector<uint64_t>{4, 5, 9, 10, 14, 15}));
    EXPECT_FALSE(replay.finished());
}

TEST_F(InputTest, AKeyPressLastsOneFrameAndComesBackFromItsRecordedLine) {
    std::filesystem::create_directories(dataDir);
    const std::string path = dataDir + "/keys.jsonl";
    ASSERT_TRUE(Input::StartRecording(path));
    Step(3);
    Input::KeyDown(Key::Escape);
    Step();
    const uint64_t pressedIn = Time::frameCount();
    // No key-up is ever sent: the press ends by itself after one frame.
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    Input::StopRecording();

    std::stringstream recorded;
    recorded << std::ifstream(path).rdbuf();
    // A key the program does not know, or a key line without its key, is skipped like any bad line.
    auto events = ReplayPlayer::Parse(recorded.str() +
                                      "{\"frame\": 1, \"action\": \"key\", \"key\": \"f13\"}\n"
                                      "{\"frame\": 1, \"action\": \"key\"}\n");
    // The one press gave exactly one recorded event, although several frames ran while recording.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, ReplayEvent::Action::Key);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);

    // The recorded frame number is compared with the absolute frame count, so the replay needs an
    // engine that counts from the beginning again. This restart does not go through the fixture's
    // SetUp, so the backends are installed by hand.
    Engine::Shutdown();
    EngineConfig config;
    config.headless = true;
    Engine::Init(config);
    InstallBackends();
    auto& replay = static_cast<ReplayPlayer&>(Engine::AddSystem(std::make_unique<ReplayPlayer>()));
    replay.SetEvents(events);
    std::vector<uint64_t> downIn;
    for (int f = 0; f < 8; ++f) {
        Step();
        if (Input::GetKeyDown(Key::Escape)) downIn.push_back(Time::frameCount());
    }
    // A single entry checks two things: the press comes back in its original frame, and it lasts
    // no longer than that.
    EXPECT_EQ(downIn, std::vector<uint64_t>{pressedIn});
}

}  // namespace
}  // namespace fb

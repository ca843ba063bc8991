/*
 * Runs the four on/off pairs of the sound and vibration settings and checks that each switch
 * affects its own output alone. Vibration is observed through captured trace entries. The other
 * test never calls MakeManagers and expects both outputs to stay off.
 */
#include <gtest/gtest.h>

#include "engine/log/Trace.h"
#include "support/ShellFixture.h"
#include "toys/kit/Feedback.h"

namespace fb::test {
namespace {

class FeedbackTest : public ShellTest {};

TEST_F(FeedbackTest, EachSettingGatesItsOwnFeedback) {
    MakeManagers();
    struct Case {
        bool sound, vibration;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", vibration " << c.vibration);
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        // Captured entries would otherwise add up from case to case, and the count below must
        // cover one Buzz.
        Trace::ClearCaptured();
        EXPECT_EQ(Feedback::SoundOn(), c.sound);
        Feedback::Buzz();
        EXPECT_EQ(Trace::OfKind("vibrate").size(), c.vibration ? 1u : 0u);
    }
}

TEST_F(FeedbackTest, NoSettingsFacadeMeansNoFeedback) {
    EXPECT_FALSE(Feedback::SoundOn());
    Feedback::Buzz();
    EXPECT_TRUE(Trace::OfKind("vibrate").empty());
}

}  // namespace
}  // namespace fb::test

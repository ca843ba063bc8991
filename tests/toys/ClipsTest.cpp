// Every clip the kit and the toys declare: sound data (finite, normalised, clean edges, seamless
// loops), determinism, distinct names and data, and that each family sits where it should in
// pitch and length.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipChecks.h"
#include "engine/audio/Synth.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "toys/bubble_wrap/BubbleWrapArt.h"
#include "toys/cleaning/CleaningArt.h"
#include "toys/dominoes/DominoesArt.h"
#include "toys/darts/DartsArt.h"
#include "toys/kit/KitSounds.h"
#include "toys/kit/PopSounds.h"
#include "toys/push_pop/PushPopArt.h"
#include "toys/slime/SlimeArt.h"
#include "toys/seeds/SeedsArt.h"
#include "toys/shredder/ShredderArt.h"
#include "toys/slicing/SlicingArt.h"
#include "toys/fill/FillArt.h"
#include "toys/hammer/HammerArt.h"
#include "toys/destruction/DestructionArt.h"
#include "toys/teeth/TeethArt.h"
#include "toys/candy/CandyArt.h"
#include "toys/squishy/SquishyArt.h"
#include "toys/painting/PaintingArt.h"
#include "toys/corn/CornArt.h"
#include "toys/fidget_cube/FidgetCubeArt.h"
#include "toys/color_sort/ColorSortArt.h"

namespace fb::test {
namespace {

std::vector<const ClipDef*> AllClips() {
    std::vector<const ClipDef*> all;
    all.reserve(128);  // the whole list at once (and GCC 12 at -O2 then sees no overflow in insert)
    auto add = [&](const auto& list) { all.insert(all.end(), std::begin(list), std::end(list)); };
    add(KitSounds::kAll);
    add(PopSounds::kAll);
    add(Game_1::PushPopArt::kAll);
    add(Game_21::BubbleWrapArt::kAll);
    add(Game_11::SlimeArt::kAll);
    add(Game_17::SlicingArt::kAll);
    add(Game_5::SeedsArt::kAll);
    add(Game_8::DominoesArt::kAll);
    add(Game_4::HammerArt::kAll);
    add(Game_14::FillArt::kAll);
    add(Game_20::DestructionArt::kAll);
    add(Game_10::TeethArt::kAll);
    add(Game_3::DartsArt::kAll);
    add(Game_12::ShredderArt::kAll);
    add(Game_15::CandyArt::kAll);
    add(Game_7::SquishyArt::kAll);
    add(Game_13::PaintingArt::kAll);
    add(Game_19::CornArt::kAll);
    add(Game_22::FidgetCubeArt::kAll);
    add(Game_16::CleaningArt::kAll);
    add(Game_18::ColorSortArt::kAll);
    return all;
}

class ClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(3);
        Log::SetSilent(true);
        Log::Clear();
    }
};

TEST_F(ClipsTest, EveryClipIsFiniteNormalisedAndHasCleanEdges) {
    for (const ClipDef* def : AllClips()) {
        SCOPED_TRACE(def->name);
        auto clip = Synth::Make(*def);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), def->name);
        EXPECT_EQ(clip->frequency(), Synth::kSampleRate);
        EXPECT_FALSE(std::string(def->description).empty());
        float peak = 0;
        for (float v : clip->data()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_NEAR(peak, Synth::kPeak, 1e-4f);
        Mono m = Downmix(*clip);
        EXPECT_GT(20 * std::log10(Rms(m.s, 0, m.s.size())), -40.0) << "nearly silent";
        if (def->IsLoop()) continue;
        // A one-shot that starts or ends away from zero clicks.
        EXPECT_LT(std::fabs(m.s.front()), 0.01);
        EXPECT_LT(std::fabs(m.s.back()), 0.001);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(ClipsTest, LoopsJoinWithoutASeam) {
    int loops = 0;
    for (const ClipDef* def : AllClips()) {
        if (!def->IsLoop()) continue;
        SCOPED_TRACE(def->name);
        ++loops;
        auto clip = Synth::Make(*def);
        ASSERT_TRUE(clip);
        ExpectSeamlessLoop(*clip);
    }
    EXPECT_GE(loops, 7);
}

TEST_F(ClipsTest, NamesAndSoundsAreDistinctAndRemadeTheSame) {
    std::set<std::string> names;
    std::map<std::vector<float>, std::string> seen;
    for (const ClipDef* def : AllClips()) {
        SCOPED_TRACE(def->name);
        // The name seeds the noise: two clips of one name would share it and confuse the trace.
        EXPECT_TRUE(names.insert(def->name).second) << "name used twice";
        auto made = Synth::Make(*def), again = Synth::Generate(*def);
        ASSERT_TRUE(made && again);
        EXPECT_NE(made, again);
        EXPECT_EQ(made->data(), again->data());
        auto [it, fresh] = seen.emplace(made->data(), def->name);
        EXPECT_TRUE(fresh) << "sounds the same as " << it->second;
    }
}

TEST_F(ClipsTest, FamiliesSitWhereTheyShould) {
    using namespace KitSounds;
    using namespace PopSounds;
    const ClipDef &click = Game_1::PushPopArt::kClick, &snap = Game_21::BubbleWrapArt::kSnap;
    std::map<const ClipDef*, Mono> m;
    for (const ClipDef* d : {&click, &kPop1, &kPop5, &kThud, &kThudSoft, &kChime, &kCornPop, &snap})
        m.emplace(d, Downmix(*Synth::Make(*d)));
    // Taps are short; a thud carries longer; the finish chime rings.
    for (const ClipDef* d : {&click, &kPop1, &kPop5, &kCornPop, &snap}) EXPECT_LT(Energy90(m[d]), 0.08) << d->name;
    EXPECT_GT(Energy90(m[&kChime]), 0.3);
    // Thuds are low, pops in the middle, clicks bright; the pop pitches rise with their number.
    EXPECT_LT(Crossings(m[&kThud]), Crossings(m[&kThudSoft]));
    EXPECT_LT(Crossings(m[&kThudSoft]), Crossings(m[&kPop1]));
    EXPECT_LT(Crossings(m[&kPop1]), Crossings(m[&kPop5]));
    EXPECT_LT(Crossings(m[&kPop5]), Crossings(m[&click]));
}

}  // namespace
}  // namespace fb::test

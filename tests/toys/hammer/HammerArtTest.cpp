// The hammer toy's art: the models keep the shapes the scene places them by, the plank look is
// remade the same, and the nail strikes rise in pitch and shorten as the nail goes home.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipChecks.h"
#include "engine/audio/Synth.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/gen/MeshChecks.h"
#include "toys/hammer/HammerArt.h"

namespace fb::test {
namespace {

using namespace Game_4::HammerArt;

class HammerArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(77);
        Log::SetSilent(true);
        Log::Clear();
    }
};

// The scene stands a nail by the crown of its head and strikes the hammer's face along +z, so
// each model must start where its header says and run the way it says.
TEST_F(HammerArtTest, ModelsStartAtTheirFacesAndRunAlongTheBlow) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        float minZ, maxZ, radius;
    };
    const Case cases[] = {
        {"rusty nail", RustyNailMesh(), -0.05f, kNailLength, kNailHeadRadius},
        {"clean head", CleanHeadMesh(), 0.0f, kCleanHeadHeight + 0.01f, kDentRadius},
        {"hammer head", HammerHeadMesh(), -kHammerHeadLength, 0.0f, 0.47f * 1.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWellFormed(*c.mesh, c.what);
        const Bounds b = c.mesh->bounds();
        EXPECT_NEAR(b.min().z, c.minZ, 0.02f);
        EXPECT_NEAR(b.max().z, c.maxZ, 0.02f);
        EXPECT_NEAR(b.max().x, c.radius, 0.02f);
        EXPECT_NEAR(b.max().y, c.radius, 0.02f);
        EXPECT_GT(SignedVolume(*c.mesh), 0.0) << "faces turned inwards";
    }
}

TEST_F(HammerArtTest, HandleAndGripRunAlongYForTheirLength) {
    for (float length : {1.0f, 3.3f}) {
        for (const auto& mesh : {HandleMesh(length), GripMesh(length)}) {
            SCOPED_TRACE(mesh->name);
            ExpectWellFormed(*mesh, mesh->name.c_str());
            EXPECT_NEAR(mesh->bounds().min().y, 0.0f, 1e-4f);
            EXPECT_NEAR(mesh->bounds().max().y, length, 0.02f);
            EXPECT_GT(SignedVolume(*mesh), 0.0);
        }
    }
}

TEST_F(HammerArtTest, PlankLookIsRemadeTheSameAndDiffersBySeed) {
    auto a = PlankTexture(128, 64, 4, 77), again = PlankTexture(128, 64, 4, 77), other = PlankTexture(128, 64, 4, 78);
    ASSERT_EQ(a->width(), 128);
    ASSERT_EQ(a->height(), 64);
    EXPECT_EQ(a->pixels(), again->pixels());
    EXPECT_NE(a->pixels(), other->pixels());
    // The seams between planks are the darkest rows: row 16 (a seam) against row 8 (mid-plank).
    auto rowLuma = [&](int y) {
        double sum = 0;
        for (int x = 0; x < a->width(); ++x) {
            const Color c = a->GetPixel(x, y);
            sum += 0.3 * c.r + 0.6 * c.g + 0.1 * c.b;
        }
        return sum / a->width();
    };
    EXPECT_LT(rowLuma(16), rowLuma(8) * 0.8);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

// The toy plays the low strike first and the high one last: the nail rings higher and shorter the
// less of it stands out; bare wood is lower and duller than any strike.
TEST_F(HammerArtTest, StrikesRiseInPitchAndShortenAsTheNailSinks) {
    const Mono low = Downmix(*Synth::Make(kNailStrikeLow)), mid = Downmix(*Synth::Make(kNailStrikeMid)),
               high = Downmix(*Synth::Make(kNailStrikeHigh)), wood = Downmix(*Synth::Make(kBoardThud));
    EXPECT_LT(Crossings(low), Crossings(mid));
    EXPECT_LT(Crossings(mid), Crossings(high));
    EXPECT_GT(Energy90(low), Energy90(mid));
    EXPECT_GT(Energy90(mid), Energy90(high));
    EXPECT_LT(Crossings(wood), Crossings(low));
}

}  // namespace
}  // namespace fb::test

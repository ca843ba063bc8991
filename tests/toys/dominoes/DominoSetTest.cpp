// Layout files: the text format, loading with bad files, and the shipped layouts themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"
#include "toys/dominoes/DominoSet.h"
#include "toys/dominoes/DominoesArt.h"

namespace fb::test {
namespace {

using Game_8::DominoPosition;
using Game_8::DominoSet;

// A valid layout as JSON text: count places 0.34 apart along z, each turned 15 degrees further
// than the last. z0 shifts the row, so a test can tell by the first z which file a loaded set came
// from.
std::string Layout(int count, float z0 = 0.0f) {
    DominoSet set;
    for (int i = 0; i < count; ++i) set.dominoPositions.push_back({i, {0.5f, 0.3f, z0 + i * 0.34f}, {0, 15.0f * i, 0}});
    return Game_8::ToJson(set);
}

// Texts of the warnings the log holds, oldest first. The log keeps lines from earlier loads, so
// tests that load in a loop clear it before each one.
std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const Log::Line& l : Log::Lines())
        if (l.level == LogLevel::Warning) out.push_back(l.text);
    return out;
}

TEST(DominoSetText, WritesTheCompactFormatAndReadsItBack) {
    DominoSet set;
    set.dominoPositions = {{0, {1.5f, 0.3f, -2.0f}, {0, 90, 0}}, {1, {-0.25f, 0.39f, 4.0f}, {0, 350.5f, 0}}};
    const std::string text = Game_8::ToJson(set);
    // rfind with start 0 can match only at index 0, so this is a "starts with" check. The expected
    // text stops before the digits of 0.3, which has no exact float value.
    EXPECT_EQ(text.rfind("{\"dominoPositions\":[{\"id\":0,\"pos\":{\"x\":1.5,\"y\":", 0), 0u) << text;
    // Pins that whole numbers keep a decimal part (0.0, 90.0) and that entries follow each other
    // with a bare comma.
    EXPECT_NE(text.find("\"localEuler\":{\"x\":0.0,\"y\":90.0,\"z\":0.0}},{\"id\":1,"), std::string::npos) << text;
    EXPECT_EQ(text.find(' '), std::string::npos) << "not indented";

    DominoSet back;
    ASSERT_TRUE(Game_8::FromJson(text, back));
    ASSERT_EQ(back.dominoPositions.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.dominoPositions[i].pos, set.dominoPositions[i].pos);
        EXPECT_EQ(back.dominoPositions[i].localEuler, set.dominoPositions[i].localEuler);
    }
}

// The first entry's id 7 comes back as 0, and the second, which has no id at all, still loads and
// becomes 1: ids are numbered by place in the list.
TEST(DominoSetText, TheIdIsWrittenButNotReadBack) {
    // The list order decides which domino stands where, whatever ids a hand-edited file holds.
    DominoSet back;
    ASSERT_TRUE(
        Game_8::FromJson(R"({"dominoPositions":[{"id":7,"pos":{"x":1,"y":2,"z":3},"localEuler":{"x":0,"y":0,"z":0}},
        {"pos":{"x":4,"y":5,"z":6},"localEuler":{"x":0,"y":45,"z":0}}]})",
                         back));
    ASSERT_EQ(back.dominoPositions.size(), 2u);
    EXPECT_EQ(back.dominoPositions[0].id, 0);
    EXPECT_EQ(back.dominoPositions[1].id, 1);
    EXPECT_EQ(back.dominoPositions[1].pos, Vector3(4, 5, 6));
}

class DominoSetLoad : public EngineTest {
protected:
    // The base set-up comes first, as the temporary asset folder is made inside its dataDir. The
    // previous asset folder is remembered because SetAssetDir changes a setting that outlasts this
    // fixture.
    void SetUp() override {
        EngineTest::SetUp();
        saved = Resources::AssetDir();
        assets = dataDir + "/assets";
        std::filesystem::create_directories(assets + "/Game_8");
        Resources::SetAssetDir(assets);
    }
    void TearDown() override {
        Resources::SetAssetDir(saved);
        EngineTest::TearDown();
    }
    // The stream is a temporary, so the file is closed and fully written by the end of the
    // statement, before a loader can read it.
    void Put(const std::string& name, const std::string& text) { std::ofstream(assets + "/Game_8/" + name) << text; }
    std::string saved, assets;
};

struct BadFile {
    const char* what;
    // Null stands for a well-formed layout with only 3 places, which the test builds with
    // Layout(3).
    const char* text;
    const char* why;  // part of the warning
};

TEST_F(DominoSetLoad, ABadFileIsSkippedWithOneWarningThatNamesIt) {
    // 1e30 fits in a float, so that row is turned away by a limit on the value and not by the
    // number parser; it shares its message with missing and non-numeric coordinates.
    const BadFile cases[] = {
        {"not JSON", "{\"dominoPositions\":[{\"id\":0,", "not valid JSON"},
        {"an array, not an object", "[1,2,3]", "not a JSON object"},
        {"no position list", "{\"positions\":[]}", "no \"dominoPositions\" array"},
        {"the list is an object", "{\"dominoPositions\":{\"id\":0}}", "no \"dominoPositions\" array"},
        {"an entry without pos", R"({"dominoPositions":[{"id":0,"localEuler":{"x":0,"y":0,"z":0}}]})", "entry 0 lacks"},
        {"a coordinate that is text",
         R"({"dominoPositions":[{"pos":{"x":"1","y":0,"z":0},"localEuler":{"x":0,"y":0,"z":0}}]})", "entry 0 lacks"},
        {"a position far off the table",
         R"({"dominoPositions":[{"pos":{"x":1e30,"y":0,"z":0},"localEuler":{"x":0,"y":0,"z":0}}]})", "entry 0 lacks"},
        {"too few positions", nullptr, "it holds 3 positions for 4 dominoes"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty folder, so exactly one good and one bad file are there to
        // load.
        std::filesystem::remove_all(assets + "/Game_8");
        std::filesystem::create_directories(assets + "/Game_8");
        Put("a_good.json", Layout(4));
        Put("b_bad.json", c.text ? c.text : Layout(3));
        // Without this the warnings of earlier cases would add to the count of one expected below.
        Log::Clear();
        std::vector<DominoSet> sets = Game_8::LoadDominoSets("Game_8", 4);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].dominoPositions.size(), 4u);
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Game_8/b_bad"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
    }
}

// b.json is written first but must load second, so the order follows the names and not the time of
// writing. Its 6 places for 4 dominoes pass without a warning.
TEST_F(DominoSetLoad, MorePositionsThanDominoesAreFineAndLayoutsComeInResourceOrder) {
    Put("b.json", Layout(6, 10.0f));
    Put("a.json", Layout(4, 0.0f));
    std::vector<DominoSet> sets = Game_8::LoadDominoSets("Game_8", 4);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].dominoPositions[0].pos.z, 0.0f);
    EXPECT_EQ(sets[1].dominoPositions[0].pos.z, 10.0f);
    EXPECT_TRUE(Warnings().empty());
}

// The closing warning comes on top of those for single files: a missing folder gives just that
// one, while a file with 2 places for 4 dominoes gives its own first and makes two.
TEST_F(DominoSetLoad, WithoutAUsableLayoutThereIsOneWarningMore) {
    struct Case {
        const char* what;
        const char* folder;
        size_t warnings;
    };
    Put("only.json", Layout(2));
    for (const Case& c : {Case{"missing folder", "Game_9", 1}, Case{"only a short layout", "Game_8", 2}}) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        EXPECT_TRUE(Game_8::LoadDominoSets(c.folder, 4).empty());
        const std::vector<std::string> warnings = Warnings();
        // Stops the test on a wrong count, so back() is not called on an empty list.
        ASSERT_EQ(warnings.size(), c.warnings);
        EXPECT_NE(warnings.back().find("no usable layout"), std::string::npos) << warnings.back();
        EXPECT_NE(warnings.back().find("keep the arrangement the scene built"), std::string::npos);
    }
}

// The shipped layouts: the straight row, the S-curve, the spiral, the fork and the stairs, each
// with a place for all 40 dominoes, on the table and none inside another.
TEST_F(DominoSetLoad, TheShippedLayoutsAreUsableAndNoDominoStandsInAnother) {
    // Back to the asset folder in use before the fixture swapped it, since the temporary one holds
    // no shipped layouts.
    Resources::SetAssetDir(saved);
    std::vector<DominoSet> sets = Game_8::LoadDominoSets("Game_8", 40);
    EXPECT_TRUE(Warnings().empty());
    ASSERT_GE(sets.size(), 5u);
    const Vector3 size = Game_8::DominoesArt::kDominoSize;
    for (size_t s = 0; s < sets.size(); ++s) {
        SCOPED_TRACE("layout " + std::to_string(s));
        const auto& p = sets[s].dominoPositions;
        for (size_t i = 0; i < p.size(); ++i) {
            // pos is the domino's centre, so standing on the table at y = 0 means a height of at
            // least half its size; 1e-3 allows for rounding.
            EXPECT_GE(p[i].pos.y, size.y * 0.5f - 1e-3f) << "domino " << i << " sinks into the table";
            EXPECT_LT(std::fabs(p[i].pos.x), 3.3f) << "domino " << i << " is off the table";
            // Starting at i + 1 compares each pair once and never a domino with itself; 40 places
            // make 780 pairs.
            for (size_t j = i + 1; j < p.size(); ++j) {
                const float dx = p[i].pos.x - p[j].pos.x, dz = p[i].pos.z - p[j].pos.z;
                // Measures centre to centre on the ground plane, leaving out height and turn, so
                // places on different steps of the stairs must be just as far apart as those on
                // the flat.
                EXPECT_GT(std::sqrt(dx * dx + dz * dz), size.z * 2.5f) << "dominoes " << i << " and " << j;
            }
        }
    }
}

}  // namespace
}  // namespace fb::test

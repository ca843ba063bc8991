// The layout writer: numbered files in the data folder, one entry per listed domino.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/store/StoredFile.h"
#include "support/EngineFixture.h"
#include "toys/dominoes/DominoSet.h"
#include "toys/dominoes/DominoSetup.h"

namespace fb::test {
namespace {

using Game_8::DominoSet;
using Game_8::DominoSetup;

// Puts a DominoSetup on a parent whose children are the dominoes, lets a frame carry out the save,
// then reads the numbered file back and parses it.
class DominoSetupTest : public EngineTest {
protected:
    /// A parent with `children` dominoes; the setup lists the first `listed` of them.
    DominoSetup& Make(int children, int listed) {
        GameObject& parent = GameObject::Create("Run");
        for (int i = 0; i < children; ++i) {
            GameObject& d = GameObject::Create("Domino_" + std::to_string(i), &parent.transform());
            // The pose follows from the index, so entries in the wrong order show up: child 2
            // stands at (1.0, 0.3, 3.0), turned 20 degrees about y.
            d.transform().SetPosition({0.5f * i, 0.3f, 1.0f + i});
            d.transform().SetLocalEulerAngles({0, 10.0f * i, 0});
        }
        return parent.AddComponentWith<DominoSetup>([&](DominoSetup& s) {
            // List index and child index agree; `listed` must not exceed `children`, as each index
            // below it is fetched as a child.
            for (int i = 0; i < listed; ++i) s.trans.emplace_back(&parent.transform().GetChild(i));
        });
    }
    static DominoSet Read(const std::string& path) {
        FlushStoredFiles();
        StoredText t = ReadStoredFile(path, 1 << 20);
        // An EXPECT, because gtest's ASSERT macros need a function that returns void; after a
        // failed read the parse still runs and reports too.
        EXPECT_EQ(t.state, StoredState::Read) << path;
        DominoSet set;
        EXPECT_TRUE(Game_8::FromJson(t.text, set)) << t.text;
        return set;
    }
    static int Infos(const std::string& text) {
        int n = 0;
        for (const Log::Line& l : Log::Lines()) n += l.level == LogLevel::Info && l.text == text;
        return n;
    }
};

TEST_F(DominoSetupTest, EachSaveWritesTheNextNumberedFileInTheDataFolderAndLogsIt) {
    DominoSetup& setup = Make(3, 3);
    Step();
    EXPECT_FALSE(std::filesystem::exists(Platform::DataDir() + "/Domino_1.json")) << "nothing without save";
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        setup.save = true;
        // Child 0 moves to x = -n before each save, so file 2 must hold -2; a copy of the first
        // layout would still hold -1.
        setup.transform().GetChild(0).SetPosition({-1.0f * n, 0.3f, 0});
        Step();
        EXPECT_FALSE(setup.save);
        EXPECT_EQ(setup.number, n + 1);
        const std::filesystem::path file =
            std::filesystem::path(Platform::DataDir()) / ("Domino_" + std::to_string(n) + ".json");
        EXPECT_EQ(file.parent_path(), std::filesystem::path(Platform::DataDir())) << "inside the data folder";
        const DominoSet set = Read(file.string());
        ASSERT_EQ(set.dominoPositions.size(), 3u);
        EXPECT_EQ(set.dominoPositions[0].pos, Vector3(-1.0f * n, 0.3f, 0));
        EXPECT_EQ(set.dominoPositions[2].pos, Vector3(1.0f, 0.3f, 3.0f));
        EXPECT_NEAR(set.dominoPositions[2].localEuler.y, 20.0f, 1e-3f);
        // The parsed set is serialised again and compared with whole log lines, so ToJson must
        // give back the very text that was read. The count stays 1 in the second round because the
        // moved domino makes the two texts differ.
        EXPECT_EQ(Infos(Game_8::ToJson(set)), 1) << "the JSON text is logged as it is written";
    }
    // Nothing lands beside the folder under a name that glues the folder and the file together.
    const std::string glued = Platform::DataDir() + "\\Domino_1.json";
    EXPECT_FALSE(std::filesystem::exists(glued));
}

TEST_F(DominoSetupTest, WritesOneEntryPerListedDominoNumberedInListOrder) {
    struct Case {
        const char* what;
        int children, listed;
        int warnings;
    };
    for (const Case& c : {Case{"as many as children", 4, 4, 0}, Case{"fewer than children", 4, 2, 1}}) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        DominoSetup& setup = Make(c.children, c.listed);
        // Asked for before the save, since saving advances the number that the file name is built
        // from.
        const std::string path = setup.NextPath();
        setup.save = true;
        Step();
        const DominoSet set = Read(path);
        ASSERT_EQ(set.dominoPositions.size(), static_cast<size_t>(c.listed));
        FlushStoredFiles();
        StoredText t = ReadStoredFile(path, 1 << 20);
        // The raw text is searched because the parsed set was checked for its size only. The comma
        // after the id keeps id 1 from matching 10.
        for (int i = 0; i < c.listed; ++i)
            EXPECT_NE(t.text.find("{\"id\":" + std::to_string(i) + ",\"pos\""), std::string::npos) << t.text;
        EXPECT_EQ(Log::Count(LogLevel::Warning), c.warnings);
        GameObject::Destroy(&setup.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace fb::test

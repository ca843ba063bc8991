// Every toy of the table, run as `--scene NAME --replay <its busy replay>` runs it: the whole shell
// boots, the toy loads behind the loading screen and five fingers keep it busy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/ToyCatalog.h"
#include "app/data/DataBaseModel.h"
#include "apps/fidgetbox/BuildList.h"
#include "engine/input/Replay.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "shell/boot/BootMgr.h"
#include "support/ShellFixture.h"

namespace fb {
namespace {

/// Row numbers of the toy table (filling the catalogue on the way).
std::vector<size_t> ToyRows() {
    MakeBuildList();
    std::vector<size_t> rows(ToyCatalog::All().size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    return rows;
}

class ToyRun : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList(MakeBuildList());
    }
    void TearDown() override {
        BootMgr::startScene.clear();
        ShellTest::TearDown();
    }
    // What main() installs for --headless, in its order.
    void InstallBackends() override {
        InstallUI();
        InstallRenderer(CreateNullRenderBackend());
        Physics::Install();
        InstallAudio(true);
    }

    /// Stores the player's settings as a returning player would have them.
    static void StoreSettings(bool sound, bool vibration) {
        PlayerData doc;
        doc.info = DataBaseModel::CreatePlayerInfo();
        doc.info->sound = sound;
        doc.info->vibrate = vibration;
        doc.appinfor = DataBaseModel::CreateAppInfor();
        Prefs::SetString(DataPath::DataKey, doc.Serialize());
    }

    /// Feeds the toy's busy replay from the next frame on; returns the frames it spans, at most
    /// maxFrames (0: no limit).
    static int PlayBusyReplay(const ToyEntry& toy, int maxFrames = 0) {
        std::ifstream in(std::string(FB_SOURCE_DIR) + "/" + toy.busyReplay);
        EXPECT_TRUE(in) << toy.busyReplay << " is missing";
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ReplayEvent> events = ReplayPlayer::Parse(text.str());
        EXPECT_FALSE(events.empty()) << toy.busyReplay << " has no events";
        int frames = events.empty() ? 0 : static_cast<int>(events.back().frame) + 1;
        if (maxFrames > 0 && frames > maxFrames) frames = maxFrames;
        auto player = std::make_unique<ReplayPlayer>();
        player->SetEvents(std::move(events));
        Engine::AddSystem(std::move(player));
        return frames;
    }
};

/// The vertices of every mesh in the loaded scenes: how many, and the first object whose mesh has a
/// non-finite position or normal ("" when none has).
struct MeshCheck {
    size_t vertices = 0;
    std::string broken;
};
MeshCheck CheckMeshes() {
    auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    MeshCheck out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->rootObjects())
            for (MeshFilter* filter : root->GetComponentsInChildren<MeshFilter>(true)) {
                const Mesh* mesh = filter->sharedMesh().get();
                if (!mesh) continue;
                out.vertices += mesh->vertices().size();
                for (const auto* list : {&mesh->vertices(), &mesh->normals()})
                    for (const Vector3& v : *list)
                        if (!finite(v) && out.broken.empty())
                            out.broken = scene->name() + "/" + filter->gameObject().name;
            }
    return out;
}

class ToySmokeTest : public ToyRun, public ::testing::WithParamInterface<size_t> {};

TEST_P(ToySmokeTest, BusyReplayRunsWithoutErrorsAndKeepsEveryMeshFinite) {
    // The boot builds the start view even for --scene; its icon painters take most of a boot under
    // ASan and are the views' to test, so the icons here show the toys' initials.
    std::vector<ToyEntry> rows = ToyCatalog::All();
    for (ToyEntry& row : rows) row.paintIcon = nullptr;
    ToyCatalog::Set(std::move(rows));
    const ToyEntry& toy = ToyCatalog::All().at(GetParam());
    // As main() does for --scene: the boot scene opens the toy under the play view.
    int frames = PlayBusyReplay(toy);
    BootMgr::startScene = toy.sceneName;
    SceneManager::LoadScene(0);
    // Meshes are looked at every half second too, so a broken one is caught near where it broke.
    constexpr int kCheckEvery = 30;
    MeshCheck meshes;
    EXPECT_NO_THROW({
        for (int done = 0; done < frames && meshes.broken.empty(); done += kCheckEvery) {
            Step(std::min(kCheckEvery, frames - done));
            meshes = CheckMeshes();
            if (!meshes.broken.empty()) meshes.broken += " by frame " + std::to_string(done + kCheckEvery);
        }
    });
    EXPECT_EQ(SceneManager::GetActiveScene().name(), toy.sceneName) << "the toy's scene never loaded";
    EXPECT_GT(meshes.vertices, 0u) << "the toy shows no mesh to check";
    EXPECT_EQ(meshes.broken, "") << "a mesh has a NaN or infinite vertex";
    EXPECT_NO_THROW(Engine::Quit());
    for (const Log::Line& line : Log::Lines())
        if (line.level == LogLevel::Error) ADD_FAILURE() << toy.sceneName << " logged an error: " << line.text;
}

struct Settings {
    bool sound, vibration;
};
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "sound " << (s.sound ? "on" : "off") << ", vibration " << (s.vibration ? "on" : "off");
}

class ToyFeedbackTest : public ToyRun, public ::testing::WithParamInterface<std::tuple<size_t, Settings>> {};

// Enough of each busy replay for every toy to have reacted many times.
constexpr int kFeedbackFrames = 240;

// Each setting is switched off with the other on, so a gate that asks the wrong setting fails too.
TEST_P(ToyFeedbackTest, SoundsAskTheSoundSettingAndVibrationsTheVibrationSetting) {
    const ToyEntry& toy = ToyCatalog::All().at(std::get<0>(GetParam()));
    const Settings stored = std::get<1>(GetParam());
    // Toys that answer with sound alone: the slime (its sound loop), the slicing toy (its knife's
    // sounds), teeth care (its tools' working loops and its finish sound), fill (a click a block),
    // the squishy (its flip sound), painting (its brush's scratch), cleaning (silent under the
    // finger; only its surface buttons sound).
    static const std::set<std::string> kSoundOnly = {"Slime",   "Slicing",  "Teeth", "Fill",
                                                     "Squishy", "Painting", "Cleaning"};
    const bool vibrates = !kSoundOnly.count(toy.sceneName);
    // The toy straight under the boot's data and settings managers, which read the stored settings
    // (the smoke test above goes through the whole boot).
    StoreSettings(stored.sound, stored.vibration);
    MakeManagers();
    GameObject::DontDestroyOnLoad(model->gameObject());
    SceneManager::LoadScene(toy.sceneName);
    Step(PlayBusyReplay(toy, kFeedbackFrames));
    ASSERT_EQ(SceneManager::GetActiveScene().name(), toy.sceneName);
    int sounds = 0;  // starts: plays (the slime's loop) and one-shots
    for (const auto& e : Trace::OfKind("sound")) sounds += e["action"] == "play" || e["action"] == "one_shot";
    const size_t vibrations = Trace::OfKind("vibrate").size();
    if (stored.sound)
        EXPECT_GT(sounds, 0) << "the busy replay made no sound";
    else
        EXPECT_EQ(sounds, 0) << "a sound played with sound off";
    if (stored.vibration && vibrates)
        EXPECT_GT(vibrations, 0u) << "the busy replay made no vibration";
    else
        EXPECT_EQ(vibrations, 0u) << "a vibration with vibration off";
}

std::string ToyName(size_t row) { return ToyCatalog::All().at(row).sceneName; }

INSTANTIATE_TEST_SUITE_P(Toys, ToySmokeTest, ::testing::ValuesIn(ToyRows()),
                         [](const auto& info) { return ToyName(info.param); });
INSTANTIATE_TEST_SUITE_P(Toys, ToyFeedbackTest,
                         ::testing::Combine(::testing::ValuesIn(ToyRows()),
                                            ::testing::Values(Settings{false, true}, Settings{true, false})),
                         [](const auto& info) {
                             const Settings s = std::get<1>(info.param);
                             return ToyName(std::get<0>(info.param)) + (s.sound ? "_SoundOn" : "_SoundOff") +
                                    (s.vibration ? "VibrationOn" : "VibrationOff");
                         });

}  // namespace
}  // namespace fb

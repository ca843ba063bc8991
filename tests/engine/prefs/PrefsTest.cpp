/*
 * Checks the key and text store behind Prefs: what it keeps across reopening, and how it treats
 * files that are broken, too big or left half written. Most tests put a file in dataDir, open the
 * store, then look at the values, the log and the folder. Writes may still be pending after a set,
 * so the tests call FlushStoredFiles before they read files or clear the folder. The last test
 * kills a writing process to show that prefs.json stays readable.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/Prefs.h"
#include "engine/store/StoredFile.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using PrefsTest = test::EngineTest;

// Gives an empty string if the file can't be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(PrefsTest, ValuesSurviveReopening) {
    Prefs::Open(dataDir);
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetString("a", "one");
    Prefs::SetInt("n", 42);
    // No flush comes first, so reopening must show the new values even if their write is still
    // pending.
    Prefs::Open(dataDir);
    EXPECT_EQ(Prefs::GetString("a"), "one");
    EXPECT_EQ(Prefs::GetInt("n"), 42);
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);  // not a number
    Prefs::DeleteKey("a");
    Prefs::Open(dataDir);
    EXPECT_FALSE(Prefs::HasKey("a"));
    FlushStoredFiles();
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/prefs.json.tmp"));
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // JSON that is cut off, JSON that is no object, and an object whose only entry is not text.
    for (const char* bad : {"{\"DataPlayer\": ", "[1,2,3]", "{\"k\": 5}"}) {
        FlushStoredFiles();  // the last round's writes land before its folder goes
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        { std::ofstream(dataDir + "/prefs.json") << bad; }
        Log::Clear();
        Prefs::Open(dataDir);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << bad;
        EXPECT_FALSE(Prefs::HasKey("DataPlayer"));
        int kept = 0;
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("prefs.json.bad-", 0) == 0) {
                // The copy set aside must hold the bad text unchanged, so that nothing of the
                // player's data is lost.
                EXPECT_EQ(ReadAll(e.path().string()), bad);
                ++kept;
            }
        EXPECT_EQ(kept, 1) << bad;
        Prefs::SetString("x", "y");  // the store works on
        Prefs::Open(dataDir);
        EXPECT_EQ(Prefs::GetString("x"), "y");
    }
}

TEST_F(PrefsTest, EntriesThatAreNotTextAreDroppedAndTheOthersLoad) {
    std::filesystem::create_directories(dataDir);
    // The value of DataPlayer is text that happens to contain JSON; it must come back as that
    // text, not parsed. Other and List are not text and are dropped.
    const std::string original = R"({"DataPlayer": "{\"info\":{\"sound\":false}}", "Other": 5, "List": [1], "k": "v"})";
    { std::ofstream(dataDir + "/prefs.json") << original; }
    Prefs::Open(dataDir);
    EXPECT_EQ(Prefs::GetString("DataPlayer"), R"({"info":{"sound":false}})");
    EXPECT_EQ(Prefs::GetString("k"), "v");
    EXPECT_FALSE(Prefs::HasKey("Other"));
    // ASSERT, because the next check reads the first log line and needs it to exist.
    ASSERT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_NE(Log::Lines()[0].text.find("entries that are not text: \"Other\", \"List\""), std::string::npos);
    FlushStoredFiles();
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("prefs.json.bad-", 0) == 0)
            kept += ReadAll(e.path().string()) == original;
    EXPECT_EQ(kept, 1);
    // The file itself now holds only the good entries, so the next start is quiet.
    auto j = nlohmann::json::parse(ReadAll(dataDir + "/prefs.json"));
    EXPECT_EQ(j, nlohmann::json({{"DataPlayer", R"({"info":{"sound":false}})"}, {"k", "v"}}));
    Log::Clear();
    Prefs::Open(dataDir);
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(PrefsTest, AFileOverTheCapIsKeptAsideAndNoWriteGoesOverIt) {
    std::filesystem::create_directories(dataDir);
    // Valid JSON, only too big: it once loaded, and every toggle rewrote and synced all of it.
    std::string big = R"({"DataPlayer": "{}", "pad": ")" + std::string(Prefs::kMaxFileBytes, 'x') + "\"}";
    { std::ofstream(dataDir + "/prefs.json") << big; }
    Prefs::Open(dataDir);
    EXPECT_FALSE(Prefs::HasKey("DataPlayer"));
    ASSERT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_NE(Log::Lines()[0].text.find("more than the 1048576 it may hold"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/prefs.json"));

    Prefs::SetString("small", "1");
    Log::Clear();
    // The value alone is as long as the cap, so with its key and quotes the file would be over it.
    // Three refused sets, and the failed Save after them, log one error in all.
    for (int i = 0; i < 3; ++i) Prefs::SetString("huge", std::string(Prefs::kMaxFileBytes, 'y'));
    EXPECT_FALSE(Prefs::Save());
    FlushStoredFiles();
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    // The file on disk stays at the last state that fitted.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(dataDir + "/prefs.json")), nlohmann::json({{"small", "1"}}));
}

// The main file counts even though the temporary one holds a newer value, since that one was cut
// off before it could take the main file's place.
TEST_F(PrefsTest, ATemporaryFileLeftByAKilledWriteIsRemovedAtOpen) {
    std::filesystem::create_directories(dataDir);
    { std::ofstream(dataDir + "/prefs.json") << R"({"a": "1"})"; }
    { std::ofstream(dataDir + "/prefs.json.tmp") << R"({"a": "2", "b)"; }
    Prefs::Open(dataDir);
    EXPECT_EQ(Prefs::GetString("a"), "1");
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/prefs.json.tmp"));
}

TEST_F(PrefsTest, KillingTheWriterAtAnyMomentLeavesAReadableFile) {
    std::filesystem::create_directories(dataDir);
    // The folder is not cleared between rounds, so a later writer also starts from whatever the
    // killed one left behind.
    for (int round = 0; round < 25; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Prefs::Open(dataDir);
            // Never ends, so the child can't run on into the rest of the tests. The changing
            // length, 1000 to 5999 letters plus the number, gives files of different sizes, where
            // a partly overwritten one would not parse.
            for (int i = 0;; ++i) Prefs::SetString("counter", std::string(1000 + (i % 5000), 'x') + std::to_string(i));
        }
        // The kill comes between 2 ms in the first round and 18.8 ms in the last, to hit the
        // writer at different points.
        usleep(2000 + round * 700);
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes while the file is read.
        waitpid(pid, &status, 0);
        std::string path = dataDir + "/prefs.json";
        if (!std::filesystem::exists(path)) continue;  // killed before the first rename
        // With exceptions off, broken text gives a discarded value, which fails is_object() below
        // instead of throwing.
        auto j = nlohmann::json::parse(ReadAll(path), nullptr, false);
        ASSERT_TRUE(j.is_object()) << "round " << round;
        ASSERT_TRUE(j["counter"].is_string());
    }
}

}  // namespace
}  // namespace fb

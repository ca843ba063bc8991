// SIGKILL in the middle of a burst of toggles, again and again: every stored file stays readable.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/notify/NotificationMgr.h"
#include "engine/store/StoredFile.h"
#include "sdk/analytics/BasicAnalytics.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "support/ShellFixture.h"

namespace fb {
namespace {

using StoreKillTest = test::ShellTest;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What a start of the app does with the stored files, then toggles as fast as they come, with an
// event per toggle, a reminder now and then and a pause now and then. Reports each toggle on
// `progress` and never returns: it is killed.
[[noreturn]] void Burst(const std::string& dataDir, int progress) {
    Prefs::Open(dataDir);
    sdk::BasicAnalytics::LaunchCount();
    GameObject& go = GameObject::Create("Managers");
    auto& model = go.AddComponent<DataBaseModel>();
    auto& data = go.AddComponentWith<DataAPIController>([&](DataAPIController& c) { c.model = &model; });
    auto& settings = go.AddComponent<GameSettingMgr>();
    data.InitData([&] { settings.Initilize(nullptr); });
    for (int i = 0;; ++i) {
        settings.SetIsSoundOn(!settings.IsSoundOn());
        sdk::CloudAnalytics::LogEvent("toggle", {{"i", std::to_string(i)}});
        if (i % 4 == 3) NotificationMgr reminder;
        if (i % 9 == 8) Engine::SetPaused(true);
        char b = 1;
        if (write(progress, &b, 1) != 1) _exit(1);
    }
}

// Waits for n toggles of the child; false when it stops reporting.
bool AwaitToggles(int fd, int n) {
    for (int seen = 0, idle = 0; seen < n;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            if (++idle > 600) return false;  // a minute without progress: broken, not slow
            continue;
        }
        char buf[64];
        ssize_t got = read(fd, buf, std::min<size_t>(sizeof buf, size_t(n - seen)));
        if (got <= 0) return false;
        seen += static_cast<int>(got);
    }
    return true;
}

// Every stored file that exists parses as its document; the reason when one does not.
std::string Unreadable(const std::string& dir) {
    if (std::filesystem::exists(dir + "/prefs.json")) {
        auto prefs = nlohmann::json::parse(ReadAll(dir + "/prefs.json"), nullptr, false);
        if (!prefs.is_object()) return "prefs.json";
        if (prefs.contains("DataPlayer")) {
            auto doc = nlohmann::json::parse(prefs["DataPlayer"].get<std::string>(), nullptr, false);
            if (!doc.is_object() || !doc["info"].is_object() || !doc["appinfor"].is_object()) return "DataPlayer";
        }
    }
    if (std::filesystem::exists(dir + "/notifications.json") &&
        !nlohmann::json::parse(ReadAll(dir + "/notifications.json"), nullptr, false)["notifications"].is_array())
        return "notifications.json";
    if (std::filesystem::exists(dir + "/analytics/launches.json") &&
        !nlohmann::json::parse(ReadAll(dir + "/analytics/launches.json"), nullptr, false)["launches"].is_number())
        return "launches.json";
    std::istringstream events(ReadAll(dir + "/analytics/cloud.jsonl"));
    for (std::string line; std::getline(events, line);)
        if (!events.eof() && !nlohmann::json::parse(line, nullptr, false).is_object()) return "cloud.jsonl: " + line;
    return "";
}

std::vector<std::string> Leftovers(const std::string& dir, const std::string& marker) {
    std::vector<std::string> found;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().filename().string().find(marker) != std::string::npos) found.push_back(e.path().string());
    return found;
}

TEST_F(StoreKillTest, FiftyKillsDuringABurstOfTogglesLeaveEveryStoredFileReadable) {
    int eventsBefore = 0;
    for (int round = 0; round < 50; ++round) {
        FlushStoredFiles();  // the parent forks with no write under way
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(progress[0]);
            Burst(dataDir, progress[1]);
        }
        close(progress[1]);
        // Kills land after 1 to 12 toggles and a little later still, so they hit every step of a write.
        bool reported = AwaitToggles(progress[0], 1 + round % 12);
        usleep(static_cast<useconds_t>((round * 397) % 2500));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(progress[0]);
        ASSERT_TRUE(reported) << "round " << round;

        ASSERT_EQ(Unreadable(dataDir), "") << "round " << round;
        EXPECT_TRUE(Leftovers(dataDir, ".bad-").empty()) << "round " << round;
        // One temporary file per whole-file store at most (prefs, notifications, launch count).
        EXPECT_LE(Leftovers(dataDir, ".tmp").size(), 3u) << "round " << round;
        // Nothing stored is lost: the toggles' events only grow.
        int events = static_cast<int>(sdk::ReadEventFile("cloud.jsonl").size());
        EXPECT_GE(events, eventsBefore) << "round " << round;
        eventsBefore = events;
    }
    // A start and a quit after the last kill clear what that kill left.
    Prefs::Open(dataDir);
    sdk::BasicAnalytics::LaunchCount();
    { NotificationMgr reminder; }
    FlushStoredFiles();
    EXPECT_TRUE(Leftovers(dataDir, ".tmp").empty());
    EXPECT_TRUE(Prefs::HasKey("DataPlayer"));
    EXPECT_GT(eventsBefore, 50);
}

}  // namespace
}  // namespace fb

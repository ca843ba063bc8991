// The program itself, run as a child process: what only the whole program shows.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/TestDataDir.h"

extern char** environ;

namespace fb {
namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};

// Runs a program (args[0], a path) in the folder cwd (empty: this one); killed if it is still
// running after limitSeconds (a safety bound for a slow machine, not a measure).
ProgramRun Spawn(std::vector<std::string> args, const std::string& cwd = "", double limitSeconds = 240) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    ProgramRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    char buf[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the program did not finish";
            break;
        }
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        run.output.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs build/fidgetbox with args.
ProgramRun RunProgram(std::vector<std::string> args, double limitSeconds = 240) {
    args.insert(args.begin(), FB_BINARY_DIR "/fidgetbox");
    return Spawn(std::move(args), "", limitSeconds);
}

std::string DataDir() { return test::TestDataDir(); }

nlohmann::json StoredAppInfor(const std::string& dataDir) {
    std::ifstream in(dataDir + "/prefs.json");
    auto prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains("DataPlayer")) return {};
    return nlohmann::json::parse(prefs["DataPlayer"].get<std::string>(), nullptr, false)["appinfor"];
}

TEST(ProgramTest, StatsReportTheProgramsOwnPeakMemoryNotItsParents) {
    // A parent that holds far more than the program needs, as a shell script's interpreter may.
    const size_t parentBytes = 320u << 20;
    void* big = mmap(nullptr, parentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(big, MAP_FAILED);
    std::memset(big, 1, parentBytes);
    std::string dir = DataDir();
    ProgramRun run = RunProgram({"--headless", "--frames", "5", "--stats", "--quiet", "--data-dir", dir});
    munmap(big, parentBytes);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, std::regex("peak resident memory ([0-9.]+) MiB"))) << run.output;
    double mib = std::stod(m[1]);
    EXPECT_GT(mib, 0.0);
    EXPECT_LT(mib, double(parentBytes >> 20)) << run.output;
    test::RemoveTestDataDir(dir);
}

TEST(ProgramTest, StatsLineAddsTheFrameIntervalWhereTheBenchScriptStillReadsTheCpuFigures) {
    std::string dir = DataDir();
    ProgramRun run = RunProgram({"--headless", "--frames", "20", "--stats", "--quiet", "--data-dir", dir});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::smatch cpu, interval, greedy;
    ASSERT_TRUE(std::regex_search(run.output, cpu,
                                  std::regex("frames 20, CPU per frame: median ([0-9.]+) ms, p99 ([0-9.]+) ms")))
        << run.output;
    ASSERT_TRUE(std::regex_search(run.output, interval,
                                  std::regex("frame interval ([0-9.]+) ms median, ([0-9.]+) ms p99, ([0-9.]+) fps")))
        << run.output;
    EXPECT_LE(std::stod(interval[1]), std::stod(interval[2]));
    EXPECT_GT(std::stod(interval[3]), 0.0);
    // scripts/bench-toys takes the last "median N ms" and "p99 N ms" of the line (greedy sed).
    std::string line = run.output.substr(static_cast<size_t>(cpu.position(0)));
    line = line.substr(0, line.find('\n'));
    ASSERT_TRUE(std::regex_search(line, greedy, std::regex(".*median ([0-9.]+) ms")));
    EXPECT_EQ(greedy[1], cpu[1]);
    ASSERT_TRUE(std::regex_search(line, greedy, std::regex(".*p99 ([0-9.]+) ms")));
    EXPECT_EQ(greedy[1], cpu[2]);
    test::RemoveTestDataDir(dir);
}

// A window run (SDL's offscreen driver) keeps the --quality it was given for later runs, reports
// the tier it ended on, and a headless run neither draws at a quality nor stores one.
TEST(ProgramTest, QualityIsRememberedByWindowRunsAndReported) {
    std::string dir = DataDir();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // These runs open OpenGL: Mesa's driver, unloaded at exit, leaves allocations behind that a
    // sanitizer build's leak check would count against the program.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanBefore = asan ? asan : "";
    setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    struct Case {
        std::vector<std::string> args;
        const char* reported;
    } cases[] = {
        {{"--quality", "medium"}, "quality medium"},
        {{}, "quality medium"},  // the stored choice
        {{"--quality", "high"}, "quality high"},
        {{"--headless", "--quality", "low"}, "quality none"},
        {{}, "quality high"},  // the headless run stored nothing
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--frames", "3", "--stats", "--quiet", "--data-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("; ") + c.reported + "\n"), std::string::npos) << run.output;
    }
    setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    std::ifstream in(dir + "/desktop.json");
    EXPECT_EQ(nlohmann::json::parse(in, nullptr, false).value("quality", ""), "high");
    test::RemoveTestDataDir(dir);
}

TEST(ProgramTest, ConfigUrlFetchesTheConfigurationOnceAtBoot) {
    test::LoopbackServer net;
    net.Route("/good.json", [](const std::string&) {
        test::HttpReply r;
        r.body = R"({"version_code":"1","update_mode":"0","inter_delay":"45","admob_inter":"from-the-test"})";
        return r;
    });
    net.Route("/typed.json", [](const std::string&) {
        test::HttpReply r;
        r.body = R"({"version_code":2,"update_mode":"1","inter_delay":"45"})";
        return r;
    });
    net.Start();
    struct Case {
        const char* path;
        const char* interDelay;
        const char* line;  // on standard error
    } cases[] = {
        {"/good.json", "45", nullptr},
        {"/typed.json", "30", "Remote configuration ignored: \"version_code\" is not a string."},
    };
    for (const Case& c : cases) {
        std::string dir = DataDir();
        ProgramRun run =
            RunProgram({"--headless", "--frames", "600", "--data-dir", dir, "--config-url", net.Url(c.path)});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(StoredAppInfor(dir)["inter_delay"], c.interDelay) << run.output;
        if (c.line) {
            EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
        }
        test::RemoveTestDataDir(dir);
    }
    EXPECT_EQ(net.served(), 2);
    // Plain http goes to loopback addresses only; the program says so and starts nothing.
    ProgramRun refused = RunProgram({"--headless", "--frames", "1", "--config-url", "http://example.org/a.json"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("--config-url needs an https:// address"), std::string::npos) << refused.output;
}

TEST(ProgramTest, VersionPrintsTheProjectsVersionAndExits) {
    ProgramRun run = RunProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "fidgetbox " FB_VERSION "\n");
}

TEST(ProgramTest, TheInstalledProgramRunsFromAnyFolderOnTheAssetsInstalledBesideIt) {
    namespace fs = std::filesystem;
    const fs::path root = DataDir();
    const fs::path stage = root / "stage", moved = root / "moved";
    ProgramRun install = Spawn({FB_CMAKE, "--install", FB_BINARY_DIR, "--prefix", stage.string()});
    ASSERT_EQ(install.exitCode, 0) << install.output;
    for (const char* file : {"bin/fidgetbox", "share/fidgetbox/build_settings.json",
                             "share/applications/fidgetbox.desktop", "share/icons/hicolor/256x256/apps/fidgetbox.png"})
        EXPECT_TRUE(fs::is_regular_file(stage / file)) << file;
    ProgramRun entry =
        Spawn({"/usr/bin/desktop-file-validate", (stage / "share/applications/fidgetbox.desktop").string()});
    EXPECT_EQ(entry.exitCode, 0) << "desktop-file-validate (scripts/deps installs it): " << entry.output;

    // The tree keeps working wherever it is put, started from a folder that has nothing of ours.
    fs::rename(stage, moved);
    const std::string program = (moved / "bin/fidgetbox").string();
    ProgramRun version = Spawn({program, "--version"}, "/");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "fidgetbox " FB_VERSION "\n");
    ProgramRun run = Spawn({program, "--headless", "--frames", "30", "--data-dir", (root / "data").string()}, "/");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");  // not a warning, not an error
    // What it read was the installed copy, not the source tree's.
    fs::remove(moved / "share/fidgetbox/build_settings.json");
    ProgramRun bare = Spawn({program, "--headless", "--frames", "1", "--data-dir", (root / "data").string()}, "/");
    EXPECT_NE(bare.output.find((moved / "share/fidgetbox/build_settings.json").string() + " is missing"),
              std::string::npos)
        << bare.output;
    test::RemoveTestDataDir(root.string());
}

}  // namespace
}  // namespace fb

/*
 * Checks the file store: capped reads, queued whole-file writes, line appends, and how disk
 * failures are logged. Whole-file writes go into a queue, so the tests call FlushStoredFiles,
 * pause or quit before looking at the disk, whereas an append is on disk when its call returns.
 * Results are read back with plain streams, so a document still waiting in the queue cannot pass
 * for one that was written.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/store/StoredFile.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using StoredFileTest = test::EngineTest;

// Goes straight to the disk. A file that is missing or cannot be opened gives an empty string, the
// same as an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the old contents. The temporary stream closes at the end of the statement, so the text
// is in the file on return.
void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Files may grow to `bytes` while it lives, as on a disk that is full past that point.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Ignored before the limit drops, because the signal's default action would end the test
        // process. The destructor goes the other way round, limit first and handler second.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        rlimit limit = saved_;
        // Only the soft limit is lowered, so the destructor can raise it again without privileges.
        // It holds for the whole process, so every file written while the object lives is
        // affected.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

// The cap is inclusive: 100 bytes can be read, 101 cannot. On any refusal the text stays empty and
// the reason is given in words, while a missing file gives no reason.
TEST_F(StoredFileTest, ReadsAreCappedAndTellWhy) {
    std::string path = dataDir + "/f.json";
    struct Case {
        const char* what;
        std::string contents;  // empty: no file
        StoredState state;
        std::string why;
    } cases[] = {
        {"missing", "", StoredState::Missing, ""},
        {"at the cap", std::string(100, 'x'), StoredState::Read, ""},
        {"over the cap", std::string(101, 'x'), StoredState::Unreadable,
         "it is 101 bytes, more than the 100 it may hold"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        if (!c.contents.empty()) Put(path, c.contents);
        StoredText t = ReadStoredFile(path, 100);
        EXPECT_EQ(t.state, c.state) << c.what;
        EXPECT_EQ(t.why, c.why) << c.what;
        EXPECT_EQ(t.text, c.state == StoredState::Read ? c.contents : "") << c.what;
    }
    // 41 nested arrays in 82 bytes: well inside the size cap, so only the depth limit of 32 can
    // reject it.
    Put(path, "[" + std::string(40, '[') + std::string(41, ']'));
    StoredJson deep = ReadStoredJson(path, 100);
    EXPECT_EQ(deep.state, StoredState::Unreadable);
    EXPECT_EQ(deep.why, "nested deeper than 32 levels");
}

TEST_F(StoredFileTest, AQueuedWriteIsWhatReadsSeeAndLandsWhole) {
    std::string a = dataDir + "/a.json", b = dataDir + "/b.json";
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(WriteStoredFile(a, "a" + std::to_string(i), 100));
        // True for i = 0, 50, 100 and 150, so the last document for the second file is b150. Two
        // files share the queue, and neither may lose its newest write to the other.
        if (i % 50 == 0) {
            ASSERT_TRUE(WriteStoredFile(b, "b" + std::to_string(i), 100));
        }
        // Whether or not the writer has got to it, a read sees the newest document.
        EXPECT_EQ(ReadStoredFile(a, 100).text, "a" + std::to_string(i));
    }
    FlushStoredFiles();
    EXPECT_EQ(ReadAll(a), "a199");
    EXPECT_EQ(ReadAll(b), "b150");
    EXPECT_FALSE(std::filesystem::exists(a + ".tmp"));
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(StoredFileTest, PauseAndQuitPutQueuedWritesOnDisk) {
    int round = 0;
    for (auto settle : std::vector<std::function<void()>>{[] { Engine::SetPaused(true); }, [] { Engine::Quit(); }}) {
        std::string path = dataDir + "/p.json";
        std::string doc(50000, 'p');
        // The round number makes the two documents differ, so the file left by the pause round
        // cannot satisfy the check after quitting. Nothing flushes here by hand: pausing and
        // quitting must do it.
        doc += std::to_string(++round);
        ASSERT_TRUE(WriteStoredFile(path, doc, 100000));
        settle();
        EXPECT_EQ(ReadAll(path), doc);
    }
}

TEST_F(StoredFileTest, WritesOverTheCapAreRefusedAndTheFileKeepsWhatItHolds) {
    std::string path = dataDir + "/c.json";
    ASSERT_TRUE(WriteStoredFile(path, "small", 10));
    // Five refusals in a row must leave only one error in the log, and must not disturb the
    // accepted write still in the queue.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(WriteStoredFile(path, std::string(11, 'x'), 10));
    FlushStoredFiles();
    EXPECT_EQ(ReadAll(path), "small");
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_NE(Log::Lines()[0].text.find("it would be 11 bytes, more than the 10 it may hold"), std::string::npos);
}

TEST_F(StoredFileTest, AFailingDiskIsLoggedOncePerFileAndOnceWhenItWorksAgain) {
    struct Case {
        const char* what;
        std::function<bool(const std::string& path, int i)> write;
        long room;  // bytes a file may grow past the size it had when the disk filled
    } cases[] = {
        {"whole-file write",
         [](const std::string& path, int i) {
             bool queued = WriteStoredFile(path, std::string(200, 'w') + std::to_string(i) + "\n", 1000);
             // Flushing each time brings every document to the disk before the next is queued. The
             // returned value only says that the write was accepted, so landing is checked through
             // the file's contents.
             FlushStoredFiles();
             return queued;
         },
         -100},
        {"line append",
         [](const std::string& path, int i) {
             return AppendStoredLine(path, std::string(200, 'a') + std::to_string(i));
         },
         50},
    };
    for (const Case& c : cases) {
        // The index in the case table gives each kind of write its own file, and so its own
        // failure state, since errors are logged once per file.
        std::string path = dataDir + "/disk-" + std::to_string(&c - cases);
        c.write(path, 0);
        std::string before = ReadAll(path);
        Log::Clear();
        {
            // The first document is 202 bytes. With room -100 the limit is 102, so a replacement
            // fails part way. With room 50 it is 252, so the next appended line gets 50 bytes in
            // before failing. The sum is unsigned, but wrapping brings the negative room out
            // right.
            FileSizeLimit full(before.size() + c.room);  // room for part of one more document
            for (int i = 1; i <= 30; ++i) c.write(path, i);
            FlushStoredFiles();
        }
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << c.what;
        EXPECT_EQ(Log::Lines().size(), 1u) << c.what;
        // Nothing half written: the file is as it was before the disk filled.
        EXPECT_EQ(ReadAll(path), before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << c.what;
        EXPECT_TRUE(c.write(path, 31)) << c.what;
        FlushStoredFiles();
        EXPECT_EQ(Log::Count(path + " is written again."), 1) << c.what;
        EXPECT_EQ(Log::Lines().size(), 2u) << c.what;
        EXPECT_NE(ReadAll(path).find("31\n"), std::string::npos) << c.what;
    }
}

// Text after the last newline counts as a line cut off by an interrupted write and is removed
// before the new one goes in. Complete lines stay, and a file with no newline at all is emptied.
TEST_F(StoredFileTest, AnAppendDropsACutLastLineFirst) {
    std::string path = dataDir + "/events.jsonl";
    struct Case {
        std::string before, after;
    } cases[] = {
        {"", "{\"n\":3}\n"},
        {"{\"n\":1}\n", "{\"n\":1}\n{\"n\":3}\n"},
        {"{\"n\":1}\n{\"n\":", "{\"n\":1}\n{\"n\":3}\n"},
        {"{\"cut\":" + std::string(9000, ' '), "{\"n\":3}\n"},  // no newline anywhere, longer than one read
    };
    for (const Case& c : cases) {
        Put(path, c.before);
        EXPECT_TRUE(AppendStoredLine(path, "{\"n\":3}"));
        EXPECT_EQ(ReadAll(path), c.after) << c.before.substr(0, 20);
    }
}

}  // namespace
}  // namespace fb

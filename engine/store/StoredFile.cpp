#include "engine/store/StoredFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/json/JsonText.h"
#include "engine/log/Log.h"

namespace fb {

namespace {

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

struct Failure {
    int err = 0;  // 0: it worked
    std::string what;
};

// The failure errno holds now; call it straight after the step that failed.
Failure Failed(const char* step, const std::string& file = "") {
    int err = errno;
    return {err, step + (file.empty() ? "" : " " + file) + ": " + std::strerror(err)};
}

// Temporary file, fsync, rename, fsync of the folder.
Failure ReplaceFile(const std::string& path, const std::string& contents) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Failed("creating", tmp);
    Failure f;
    if (!WriteAll(fd, contents))
        f = Failed("writing", tmp);
    else if (::fsync(fd) != 0)
        f = Failed("syncing", tmp);
    ::close(fd);
    if (!f.err && ::rename(tmp.c_str(), path.c_str()) != 0) f = Failed("renaming", tmp);
    if (f.err) {
        ::unlink(tmp.c_str());
        return f;
    }
    // The rename is durable only once the folder itself is on disk.
    std::filesystem::path p(path);
    std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

// Drops a last line that has no newline (a process killed inside an append); the file's size after.
off_t DropCutLastLine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) return -1;
    if (last == '\n') return st.st_size;
    off_t end = st.st_size - 1, whole = 0;
    char buf[4096];
    while (end > 0 && whole == 0) {
        off_t from = end > off_t(sizeof buf) ? end - off_t(sizeof buf) : 0;
        ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - from), from);
        if (n != end - from) return -1;
        for (ssize_t i = n - 1; i >= 0 && whole == 0; --i)
            if (buf[i] == '\n') whole = from + i + 1;
        end = from;
    }
    return ::ftruncate(fd, whole) == 0 ? whole : -1;
}

// name.bad-<unix time>, or name.bad-<unix time>-<n> when that exists.
std::string AsideName(const std::string& path) {
    std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = path + ".bad-" + stamp;
    for (int i = 1; std::filesystem::exists(target); ++i) target = path + ".bad-" + stamp + "-" + std::to_string(i);
    return target;
}

// The one background writer, and the record of which files fail to be written. Everything is
// guarded by one mutex, so a fork (the kill tests fork writers) can hold it across the split.
class Writer {
public:
    static Writer& Get() {
        static Writer w;
        return w;
    }

    void Queue(std::string path, std::string contents) {
        std::lock_guard<std::mutex> lock(m_);
        // One queued write per file: a newer one replaces it and takes its place at the end, so
        // the writes that land keep the order in which they were made.
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if ((*it)->path == path) {
                queue_.erase(it);
                break;
            }
        queue_.push_back(std::make_shared<const Job>(Job{std::move(path), std::move(contents)}));
        StartLocked();
    }

    // The contents a queued or running write gives the file; otherwise removes a temporary file a
    // killed write left (nothing can be writing it: only the main thread queues writes).
    std::optional<std::string> PendingOrClean(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_);
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
            if ((*it)->path == path) return (*it)->contents;
        if (busy_ && busy_->path == path) return busy_->contents;
        ::unlink((path + ".tmp").c_str());
        return std::nullopt;
    }

    void Flush() {
        {
            std::unique_lock<std::mutex> lock(m_);
            StartLocked();
            idle_.wait(lock, [this] { return !running_; });
        }
        Deliver();
    }

    // Notes the outcome of a write; true when it gave a log line.
    bool Note(const std::string& path, const Failure& f) {
        std::lock_guard<std::mutex> lock(m_);
        return NoteLocked(path, f);
    }

    // Logs what was noted (main thread).
    void Deliver() {
        std::vector<Log::Line> lines;
        {
            std::lock_guard<std::mutex> lock(m_);
            lines.swap(reports_);
        }
        for (auto& l : lines) Log::Write(l.level, l.text);
    }

    ~Writer() {
        std::unique_lock<std::mutex> lock(m_);
        StartLocked();
        idle_.wait(lock, [this] { return !running_; });
        if (thread_) thread_->join();
    }

private:
    struct Job {
        std::string path, contents;
    };

    Writer() {
        pthread_atfork([] { Get().m_.lock(); }, [] { Get().m_.unlock(); }, [] { Get().AfterFork(); });
    }

    // A forked child has the queue but no writer thread: the next write or flush starts one.
    void AfterFork() {
        thread_.release();  // the handle of a thread that does not exist in this process
        if (busy_) queue_.push_front(busy_);
        busy_.reset();
        running_ = false;
        m_.unlock();
    }

    void StartLocked() {
        if (running_ || queue_.empty()) return;
        if (thread_) thread_->join();  // the last writer has finished its queue and is leaving
        running_ = true;
        thread_ = std::make_unique<std::thread>([this] { Run(); });
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m_);
        while (!queue_.empty()) {
            busy_ = queue_.front();
            queue_.pop_front();
            std::shared_ptr<const Job> job = busy_;
            lock.unlock();
            Failure f = ReplaceFile(job->path, job->contents);
            lock.lock();
            busy_.reset();
            if (NoteLocked(job->path, f)) {
                lock.unlock();
                Engine::Post([] { Get().Deliver(); });
                lock.lock();
            }
        }
        running_ = false;
        idle_.notify_all();
    }

    bool NoteLocked(const std::string& path, const Failure& f) {
        auto it = failing_.find(path);
        if (!f.err) {
            if (it == failing_.end()) return false;
            failing_.erase(it);
            reports_.push_back({LogLevel::Info, path + " is written again."});
            return true;
        }
        if (it != failing_.end() && it->second == f.err) return false;
        failing_[path] = f.err;
        reports_.push_back({LogLevel::Error, "Cannot store " + path + " (" + f.what +
                                                 "); the app goes on with what it holds in memory. Failures like "
                                                 "this one are not logged again until the file is written."});
        return true;
    }

    std::mutex m_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<const Job>> queue_;
    std::shared_ptr<const Job> busy_;
    bool running_ = false;
    std::unique_ptr<std::thread> thread_;
    std::map<std::string, int> failing_;  // path → errno of its last failure
    std::vector<Log::Line> reports_;
};

}  // namespace

StoredText ReadStoredFile(const std::string& path, size_t maxBytes) {
    StoredText out;
    if (auto pending = Writer::Get().PendingOrClean(path)) {
        out.state = StoredState::Read;
        out.text = std::move(*pending);
        return out;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        out.state = StoredState::Unreadable;
        out.why = std::string("it cannot be opened: ") + std::strerror(errno);
        return out;
    }
    out.state = StoredState::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.why = "it is not a plain file";
    } else if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        out.why = "it is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                  " it may hold";
    } else {
        // One byte more than fstat gave, to notice a file that grew meanwhile.
        std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
        size_t got = 0;
        ssize_t n = 1;
        while (got < text.size() && n != 0) {
            n = ::read(fd, text.data() + got, text.size() - got);
            if (n > 0)
                got += static_cast<size_t>(n);
            else if (n < 0 && errno != EINTR)
                break;
        }
        if (n < 0) {
            out.why = std::string("it cannot be read: ") + std::strerror(errno);
        } else if (got > static_cast<size_t>(st.st_size)) {
            out.why = "it changed while it was read";
        } else {
            text.resize(got);
            out.state = StoredState::Read;
            out.text = std::move(text);
        }
    }
    ::close(fd);
    return out;
}

StoredJson ReadStoredJson(const std::string& path, size_t maxBytes, const char* document,
                          const std::function<bool(const nlohmann::ordered_json&)>& shaped) {
    StoredText t = ReadStoredFile(path, maxBytes);
    StoredJson out{t.state, {}, std::move(t.why)};
    if (t.state != StoredState::Read) return out;
    out.value = ParseJsonText<nlohmann::ordered_json>(t.text, &out.why);
    if (out.value.is_discarded()) {
        out.state = StoredState::Unreadable;
    } else if (shaped && !shaped(out.value)) {
        out.state = StoredState::Unreadable;
        out.why = std::string("not ") + (document ? document : "the expected document");
    }
    return out;
}

bool WriteStoredFile(const std::string& path, std::string contents, size_t maxBytes) {
    Writer& w = Writer::Get();
    if (contents.size() > maxBytes) {
        if (w.Note(path, {EFBIG, "it would be " + std::to_string(contents.size()) + " bytes, more than the " +
                                     std::to_string(maxBytes) + " it may hold"}))
            w.Deliver();
        return false;
    }
    w.Queue(path, std::move(contents));
    return true;
}

void FlushStoredFiles() { Writer::Get().Flush(); }

std::string KeepTextAside(const std::string& path, const std::string& text) {
    std::string target = AsideName(path);
    Writer::Get().Queue(target, text);
    // On disk before anything else is kept aside in the same second, which must get another name.
    FlushStoredFiles();
    return target;
}

bool AppendStoredLine(const std::string& path, const std::string& line) {
    Failure f;
    // Read as well: the end of the file is checked for a cut line.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        f = Failed("opening it");
    } else {
        off_t size = DropCutLastLine(fd);
        if (size < 0) {
            f = Failed("dropping a cut last line");
        } else if (!WriteAll(fd, line + "\n")) {
            f = Failed("appending a line");
            // Whole or not at all: the part of the line that got in goes again (or at the next
            // append, as a cut last line).
            if (::ftruncate(fd, size) != 0) f.what += "; the part written is dropped at the next append";
        }
        ::close(fd);
    }
    Writer& w = Writer::Get();
    if (w.Note(path, f)) w.Deliver();
    return f.err == 0;
}

std::string KeepAside(const std::string& path, bool keepOriginal) {
    std::string target = AsideName(path);
    std::error_code ec;
    if (!keepOriginal) std::filesystem::rename(path, target, ec);
    if (keepOriginal || ec) std::filesystem::copy_file(path, target, ec);
    return target;
}

}  // namespace fb

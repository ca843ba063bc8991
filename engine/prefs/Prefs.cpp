#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"

namespace fb {

namespace {
struct State {
    std::string path;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};
State& S() {
    static State s;
    return s;
}
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& contents) {
    std::filesystem::path p(path);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("Cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot store " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is durable only once the folder itself is on disk.
    std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string KeepAside(const std::string& path) {
    std::string target = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int i = 1; std::filesystem::exists(target); ++i) target = path + ".bad-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(i);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) std::filesystem::copy_file(path, target, ec);
    return target;
}

void Prefs::Open(const std::string& dir) {
    S() = State{};
    S().path = dir + "/prefs.json";
    std::ifstream in(S().path, std::ios::binary);
    if (!in) return;  // first run
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    bool ok = j.is_object();
    if (ok)
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!it.value().is_string()) ok = false;
    if (!ok) {
        std::string aside = KeepAside(S().path);
        Log::Error("The preference file " + S().path + " is unreadable; it was kept as " + aside +
                   " and the app starts with default settings.");
        return;
    }
    S().values = std::move(j);
}

bool Prefs::HasKey(const std::string& key) { return S().values.contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    auto it = S().values.find(key);
    return it == S().values.end() ? fallback : it->get<std::string>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    S().values[key] = value;
    Save();
}

int Prefs::GetInt(const std::string& key, int fallback) {
    std::string s = GetString(key, "");
    if (s.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    return (end && *end == '\0') ? static_cast<int>(v) : fallback;
}

void Prefs::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

void Prefs::DeleteKey(const std::string& key) {
    S().values.erase(key);
    Save();
}

bool Prefs::Save() {
    if (S().path.empty()) return false;  // no store opened (unit tests of callers)
    return WriteFileAtomic(S().path, S().values.dump(2) + "\n");
}

const std::string& Prefs::Path() { return S().path; }
void Prefs::Reset() { S() = State{}; }

}  // namespace fb

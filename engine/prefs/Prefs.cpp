/*
 * Keeps preferences as a JSON object whose values are all strings, in one process-wide state, and
 * hands the whole object to the writer on every change. Open drops whatever is not text, which is
 * why GetString can convert without a type check. Integers are stored as decimal text and parsed
 * on reading. Before Open the values live in memory only.
 */
#include "engine/prefs/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/store/StoredFile.h"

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
}  // namespace

void Prefs::Open(const std::string& dir) {
    S() = State{};
    S().path = dir + "/prefs.json";
    StoredJson doc = ReadStoredJson(S().path, kMaxFileBytes, "a JSON object",
                                    [](const nlohmann::ordered_json& j) { return j.is_object(); });
    if (doc.state == StoredState::Missing) return;  // first run
    if (doc.state == StoredState::Unreadable) {
        std::string aside = KeepAside(S().path);
        Log::Error("The preference file " + S().path + " is unreadable (" + doc.why + "); it was kept as " + aside +
                   " and the app starts with default settings.");
        return;
    }
    std::string bad;
    // The step sits in the body because erase already returns the entry after the removed one.
    for (auto it = doc.value.begin(); it != doc.value.end();)
        if (it->is_string()) {
            ++it;
        } else {
            bad += (bad.empty() ? "\"" : ", \"") + it.key() + "\"";
            it = doc.value.erase(it);
        }
    // Must come before Save below, which writes S().values.
    S().values = std::move(doc.value);
    if (bad.empty()) return;
    // The original stays until the cleaned file replaces it, so a kill in between loses nothing.
    std::string aside = KeepAside(S().path, true);
    Log::Error("The preference file " + S().path + " has entries that are not text: " + bad +
               "; they were dropped, the file was kept as " + aside + " and the other entries load.");
    Save();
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
    // A missing key and an empty text both end here and give the fallback.
    if (s.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, "12px" gives the fallback.
    return (end && *end == '\0') ? static_cast<int>(v) : fallback;
}

void Prefs::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

// Deleting an absent key changes nothing but still writes the file.
void Prefs::DeleteKey(const std::string& key) {
    S().values.erase(key);
    Save();
}

bool Prefs::Save() {
    if (S().path.empty()) return false;  // no store opened (unit tests of callers)
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw on such a value.
    return WriteStoredFile(S().path, S().values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                           kMaxFileBytes);
}

const std::string& Prefs::Path() { return S().path; }
void Prefs::Reset() { S() = State{}; }

}  // namespace fb

#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace fb {

/// The key-value preference store: keys to text values in one JSON file, prefs.json in the data
/// folder. Every change is handed to the background writer at once (engine/store/StoredFile.h),
/// which replaces the file atomically, so a killed process leaves the old or the new file.
class Prefs {
public:
    /// Largest prefs.json read or written; the app's own is about 1 kB.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    /// Loads <dir>/prefs.json. A file that cannot be read at all (not a JSON object, too big,
    /// nested too deep) is logged once, kept aside as prefs.json.bad-<time>, and the store starts
    /// empty. Entries whose value is not text are dropped with one log line naming them; the
    /// original file is kept aside as a copy and the other entries load.
    static void Open(const std::string& dir);
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    /// Hands the file to the writer now (SetString already does; kept for callers that want to
    /// be explicit). False when no store is open or the file would pass kMaxFileBytes.
    static bool Save();
    static const std::string& Path();
    static void Reset();
};

}  // namespace fb

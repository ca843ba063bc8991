#pragma once
#include <map>
#include <string>

namespace fb {

/// The key-value preference store: keys to text values in one JSON file, prefs.json in the data
/// folder. Every change is written at once, atomically (temporary file, fsync, rename, fsync of
/// the folder), so a killed process leaves either the old or the new file, never a broken one.
class Prefs {
public:
    /// Loads <dir>/prefs.json. An unreadable file is logged once, kept aside as
    /// prefs.json.bad-<time>, and the store starts empty.
    static void Open(const std::string& dir);
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    /// Writes the file now (SetString already does; kept for callers that want to be explicit).
    static bool Save();
    static const std::string& Path();
    static void Reset();
};

/// Writes a whole file atomically: temporary file, fsync, rename, fsync of the folder.
bool WriteFileAtomic(const std::string& path, const std::string& contents);
/// Moves an unreadable file aside (name.bad-<unix time>) so nothing is lost; returns the new path.
std::string KeepAside(const std::string& path);

}  // namespace fb

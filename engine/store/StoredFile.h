#pragma once
// The app's stored files (preferences, notifications, launch count, event logs): capped reads,
// whole-file replacements written in order by one background writer, whole-line appends, and
// quiet logging of a failing disk. Headers above engine/ never include this (it brings the JSON
// library); their .cpp files do.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace fb {

/// What reading a stored file found.
enum class StoredState { Missing, Read, Unreadable };

struct StoredText {
    StoredState state = StoredState::Missing;
    /// The contents, when Read.
    std::string text;
    /// What is wrong, when Unreadable ("it is 67108864 bytes, more than the 1048576 it may hold").
    std::string why;
};

/// Reads a stored file of at most maxBytes. A write still queued for it is what is read: the
/// file as it is about to be. A bigger file, or one that cannot be read, is Unreadable. A
/// temporary file left by a write that was killed is removed.
StoredText ReadStoredFile(const std::string& path, size_t maxBytes);

struct StoredJson {
    StoredState state = StoredState::Missing;
    nlohmann::ordered_json value;
    std::string why;
};

/// ReadStoredFile, then a JSON parse with the nesting limit of engine/json/JsonText.h; text that
/// does not parse, or whose document fails `shaped` (when given), is Unreadable, and `why` then
/// says "not <document>".
StoredJson ReadStoredJson(const std::string& path, size_t maxBytes, const char* document = nullptr,
                          const std::function<bool(const nlohmann::ordered_json&)>& shaped = nullptr);

/// Hands a whole new file to the background writer and returns at once. The writer replaces the
/// file atomically (temporary file, fsync, rename, fsync of the folder), so a killed process
/// leaves the old or the new file, never a mix. Writes land in the order they were made; a burst
/// of writes to one file that the writer has not reached yet lands as its last one. Contents over
/// maxBytes are refused (false) and the file keeps what it holds.
bool WriteStoredFile(const std::string& path, std::string contents, size_t maxBytes);

/// Returns once every write handed over so far is on disk or has failed (pause, quit, shutdown).
void FlushStoredFiles();

/// Appends line and a newline in one piece, at once: a write that fails part way is cut back, so
/// the file only ever gains whole lines. A cut last line left by a killed process is dropped
/// first. False when the line could not be stored.
bool AppendStoredLine(const std::string& path, const std::string& line);

/// Moves a file aside as name.bad-<unix time> so nothing is lost, or copies it there when the
/// original stays; returns the new path.
std::string KeepAside(const std::string& path, bool keepOriginal = false);
/// Stores text that could not be read (a value inside a stored file) as path.bad-<unix time> and
/// returns that path; on disk when this returns.
std::string KeepTextAside(const std::string& path, const std::string& text);

// Every failed write or append is logged once per file and kind of failure (a full disk, a
// read-only folder, a file over its cap), and once more when that file is written again. Lines
// found by the background writer reach the log at the start of the next frame or at a flush.

}  // namespace fb

#pragma once
#include <functional>
#include <string>
#include <vector>

namespace fb {

enum class LogLevel { Info, Warning, Error };

/// The engine log: standard error (from a chosen level up) and the trace (every line).
class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);
    /// Lines below lowest stay off standard error (they still reach the trace); Info by default.
    static void SetConsoleLevel(LogLevel lowest);
    /// Nothing on standard error at all (tests and benchmarks).
    static void SetSilent(bool silent);

    struct Line {
        LogLevel level;
        std::string text;
    };
    /// Lines written since the last Clear, for tests.
    static const std::vector<Line>& Lines();
    static void Clear();
    static int Count(LogLevel level);
    static int Count(const std::string& text);
    static const char* LevelName(LogLevel level);
};

}  // namespace fb

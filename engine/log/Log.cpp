/*
 * Each line written here is stored in one in-memory list, printed to standard error if the console
 * settings allow it, and handed to the trace, in that order. The settings affect the printing
 * alone, so Lines and Count also see what was never printed.
 */
#include "engine/log/Log.h"

#include <cstdio>

#include "engine/log/Trace.h"

namespace fb {

namespace {
LogLevel consoleLevel = LogLevel::Info;
bool silent = false;
// Built on first use, so code that logs while other files' statics are still being set up finds a
// ready list.
std::vector<Log::Line>& Store() {
    static std::vector<Log::Line> lines;
    return lines;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    // Bounded: a long headless run must not grow without limit.
    if (Store().size() > 10000) Store().erase(Store().begin(), Store().begin() + 5000);
    // When 10001 lines are stored, the trim drops the oldest 5000, so Count and Lines cover recent
    // lines only.
    Store().push_back({level, text});
    if (!silent && level >= consoleLevel)
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    Trace::Emit("log", {{"level", LevelName(level)}, {"text", text}});
}

void Log::SetConsoleLevel(LogLevel lowest) { consoleLevel = lowest; }
void Log::SetSilent(bool s) { silent = s; }
const std::vector<Log::Line>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }

int Log::Count(LogLevel level) {
    int n = 0;
    for (auto& l : Store()) n += l.level == level;
    return n;
}

int Log::Count(const std::string& text) {
    int n = 0;
    for (auto& l : Store()) n += l.text == text;
    return n;
}

}  // namespace fb

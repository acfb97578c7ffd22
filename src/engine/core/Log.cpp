/*
 * Routes log messages to a file and stderr. The level helpers all end in Write, which drops lines
 * below the minimum level, offers the rest to the hook, then writes to the file and, from the
 * terminal level up, to stderr. One mutex-guarded state object is shared by Write and the setters,
 * so outputs can be swapped while other threads log. LogCapture collects lines by installing
 * itself as the hook.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

// Log lines may come from the device thread, so the hook and the output are
// guarded; the hook runs under the lock and must not log itself.
struct LogState {
    std::mutex mutex;
    Log::Hook hook;
    LogLevel minLevel = LogLevel::Info;
    LogLevel terminalLevel = LogLevel::Info;
    std::FILE* file = nullptr;
};

LogState& State() {
    // A function-local static is built on first use, and C++ makes that thread-safe, so logging
    // works even during static initialisation.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "W ";
        case LogLevel::Error:
            return "E ";
        default:
            return "";
    }
}

// Local wall-clock time to the millisecond, then a space.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 1767225600123 ms since the epoch gives
    // 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 print as 2026-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

void Log::Info(std::string_view tag, std::string_view message) {
    Write(LogLevel::Info, tag, message);
}
void Log::Warning(std::string_view tag, std::string_view message) {
    Write(LogLevel::Warning, tag, message);
}
void Log::Error(std::string_view tag, std::string_view message) {
    Write(LogLevel::Error, tag, message);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level < state.minLevel) return;
    // The line owns copies of both strings, so a hook may keep it after the caller's views are
    // gone.
    LogLine line{level, std::string(tag), std::string(message)};
    // A hook that returns false ends the line here, before either output.
    if (state.hook && !state.hook(line)) return;
    std::string text = Prefix(level) + line.Text() + "\n";
    if (state.file) {
        std::fputs(TimeStamp().c_str(), state.file);
        std::fwrite(text.data(), 1, text.size(), state.file);
    }
    if (level >= state.terminalLevel) std::fwrite(text.data(), 1, text.size(), stderr);
}

void Log::SetTerminalLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.terminalLevel = level;
}

// The open and its warning come before the lock: Warning ends in Write, which takes the same
// non-recursive mutex and would deadlock. A failed open leaves the current file in place.
bool Log::OpenFile(const std::filesystem::path& file) {
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (!opened) {
        Warning("log",
                "cannot write the log file " + file.string() + "; logging to the terminal only");
        return false;
    }
    // Buffering must be set before the first write to the stream.
    std::setvbuf(opened, nullptr, _IOLBF, 4096);
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    state.file = opened;
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) std::fclose(state.file);
    // Null makes Write skip the file and lets CloseFile be called twice.
    state.file = nullptr;
}

void Log::SetHook(Hook hook) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.hook = std::move(hook);
}

void Log::SetMinLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minLevel = level;
}

// The hook captures this, so the destructor has to remove it before lines_ goes away.
LogCapture::LogCapture(bool echo) {
    Log::SetHook([this, echo](const LogLine& line) {
        lines_.push_back(line);
        return echo;
    });
}

LogCapture::~LogCapture() {
    Log::SetHook({});
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const LogLine& line : lines_) {
        if (line.Text().find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine

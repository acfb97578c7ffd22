#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Log lines may come from the device thread, so the hook and the output are
// guarded; the hook runs under the lock and must not log itself.
struct LogState {
    std::mutex mutex;
    Log::Hook hook;
    LogLevel minLevel = LogLevel::Info;
};

LogState& State() {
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
    LogLine line{level, std::string(tag), std::string(message)};
    if (state.hook && !state.hook(line)) return;
    std::string text = Prefix(level) + line.Text() + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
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

LogCapture::LogCapture(bool echo) {
    Log::SetHook([this, echo](const LogLine& line) {
        lines_.push_back(line);
        return echo;
    });
}

LogCapture::~LogCapture() {
    Log::SetHook({});
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const LogLine& line : lines_) {
        if (line.Text().find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine

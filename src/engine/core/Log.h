#pragma once

// The engine's log: one line per message, "<tag>: <message>", with a level
// letter in front for warnings and errors. Two outputs: the terminal (stderr),
// which shows lines from its own level up (the game shows warnings and errors
// there, everything with --verbose), and a log file, which takes every line
// with its time. A hook sees every line first, so tests can capture what was
// logged (LogCapture below).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string tag;
    std::string message;

    std::string Text() const { return tag + ": " + message; }
};

// One error policy for the whole game, engine included:
// - A programmer mistake (a call out of order, a stale handle used without a
//   test) asserts, with a message that suggests the fix ("Play() on a killed
//   tween; create a new one").
// - A data or runtime problem (a bad template or table, a missing sprite, a
//   file that cannot be written, a library call that fails) never asserts: it
//   logs one line tagged with the subsystem and opening with its context,
//     Log::Warning("ui", path + ": unknown component \"" + type + "\"");
//   and the function returns a result the caller checks. The game keeps running.
// Every subsystem logs through these calls under its own tag; there are no
// per-subsystem log helpers.
class Log {
public:
    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Hook called for every line before it is printed. Returning false keeps the
    // line off stderr. One hook at a time; SetHook({}) removes it.
    using Hook = std::function<bool(const LogLine&)>;
    static void SetHook(Hook hook);
    // Lines below this level are dropped (hook included). Default Info.
    static void SetMinLevel(LogLevel level);

    // Outputs
    // The terminal shows lines from this level up. Default Info.
    static void SetTerminalLevel(LogLevel level);
    // Every line also goes to this file from now on (replacing its content),
    // "yyyy-MM-dd HH:mm:ss.mmm <line>", written out line by line so a crash
    // keeps what came before it. False, with a warning, when it cannot be
    // opened; the terminal then stays the only output.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();
};

// Collects every line logged while it lives, and keeps them off stderr unless
// echo is on. Not nestable: the last one created owns the hook.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& GetLines() const { return lines_; }
    // Lines whose "tag: message" text contains the fragment.
    int Count(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace engine

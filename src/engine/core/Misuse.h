#pragma once

// A programming mistake caught while the game runs: a call the API forbids,
// such as setting the ease of a killed tween. It is logged as an error with a
// message that says what to do instead, then handed to the misuse handler.
// The default handler stops a build with asserts on (so the mistake is found
// at its source) and returns in release builds, where the call is ignored.
// Tests install their own handler (MisuseCatcher) to check that a mistake is
// caught, in every build type, without ending the test process.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using MisuseHandler = std::function<void(std::string_view tag, std::string_view message)>;

// Logs "<tag>: <message>" as an error, then calls the handler.
void ReportMisuse(std::string_view tag, std::string_view message);
// Installs a handler and returns the one it replaces; an empty one restores
// the default. Main thread only.
MisuseHandler SetMisuseHandler(MisuseHandler handler);

// Records every misuse reported while it lives instead of stopping.
class MisuseCatcher {
public:
    MisuseCatcher();
    ~MisuseCatcher();
    MisuseCatcher(const MisuseCatcher&) = delete;
    MisuseCatcher& operator=(const MisuseCatcher&) = delete;

    const std::vector<std::string>& GetMessages() const { return messages_; }
    // True when exactly one misuse was reported and its message contains the fragment.
    bool CaughtOne(std::string_view fragment) const;
    void Clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    MisuseHandler previous_;
};

}  // namespace engine

/*
 * Logs a programming mistake, then passes it to one replaceable handler. MisuseCatcher installs a
 * recording handler and puts the previous one back at its end, so nested catchers must end in
 * reverse order.
 */
#include "engine/core/Misuse.h"

#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {

void StopOnMisuse(std::string_view, std::string_view) {
    // A string literal is non-null, so its negation is false and the assert fires; with NDEBUG
    // this does nothing.
    assert(!"programming mistake (see the log line above)");
}

MisuseHandler& Handler() {
    static MisuseHandler handler = StopOnMisuse;
    return handler;
}

}  // namespace

void ReportMisuse(std::string_view tag, std::string_view message) {
    Log::Error(tag, message);
    if (Handler()) Handler()(tag, message);
}

MisuseHandler SetMisuseHandler(MisuseHandler handler) {
    MisuseHandler previous = std::move(Handler());
    Handler() = handler ? std::move(handler) : MisuseHandler(StopOnMisuse);
    return previous;
}

MisuseCatcher::MisuseCatcher()
    : previous_(SetMisuseHandler([this](std::string_view, std::string_view message) {
          messages_.emplace_back(message);
      })) {}

MisuseCatcher::~MisuseCatcher() {
    SetMisuseHandler(std::move(previous_));
}

bool MisuseCatcher::CaughtOne(std::string_view fragment) const {
    return messages_.size() == 1 && messages_[0].find(fragment) != std::string::npos;
}

}  // namespace engine

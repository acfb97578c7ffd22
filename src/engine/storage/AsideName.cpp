/*
 * Picks an unused path beside a given file by appending ".bad-" and the local time, and leaves the
 * disk untouched.
 */
#include "engine/storage/AsideName.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/time/Clock.h"

namespace engine {

std::filesystem::path AsideName(const std::filesystem::path& file) {
    const SystemClock system;
    Engine* engine = Engine::Current();
    const LocalDateTime t = engine ? engine->GetClock().NowLocal() : system.NowLocal();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".bad-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    const std::string base = file.string() + stamp;
    std::string name = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken. The first
    // clash gives "-2".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace engine

#include "engine/render/RenderLog.h"

#include <cstdio>
#include <string>

namespace engine {

void LogRender(std::string_view message) {
    std::string line = "render: ";
    line += message;
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace engine

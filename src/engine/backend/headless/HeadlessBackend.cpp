#include "engine/backend/headless/HeadlessBackend.h"

namespace engine {

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    while (!pending_.empty()) {
        out.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
}

}  // namespace engine

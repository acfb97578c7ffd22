#include "framework/security/AntiCheat.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace yondo {

namespace {

struct Listeners {
    int nextId = 1;
    std::vector<std::pair<int, AntiCheat::CheatHandler>> handlers;
};

Listeners& GetListeners() {
    static Listeners listeners;
    return listeners;
}

}  // namespace

uint64_t AntiCheat::RandomFactor() {
    std::random_device device;
    uint64_t factor = (uint64_t(device()) << 32) ^ device();
    return factor ? factor : kFallback;
}

int AntiCheat::AddOnCheat(CheatHandler handler) {
    Listeners& l = GetListeners();
    l.handlers.emplace_back(l.nextId, std::move(handler));
    return l.nextId++;
}

void AntiCheat::RemoveOnCheat(int id) {
    auto& handlers = GetListeners().handlers;
    std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
}

void AntiCheat::RaiseOnCheat() {
    // A copy, so a handler may remove itself.
    auto handlers = GetListeners().handlers;
    for (auto& [id, handler] : handlers) handler();
}

}  // namespace yondo

#include "platform/AndroidDelegate.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "platform/NativeDelegate.h"

namespace game {

AndroidDelegate::AndroidDelegate(engine::MainThreadQueue& queue,
                                 std::weak_ptr<NativeDelegate> registry)
    : queue_(&queue), registry_(std::move(registry)) {}

void AndroidDelegate::onCallback(std::int32_t id, std::string content) {
    std::lock_guard lock(mutex_);
    if (!queue_) return;
    queue_->Post([registry = registry_, id, content = std::move(content)] {
        if (auto live = registry.lock()) live->OnCallback(id, content);
    });
}

void AndroidDelegate::onEvent(std::string evt, std::string content) {
    std::lock_guard lock(mutex_);
    if (!queue_) return;
    queue_->Post([registry = registry_, evt = std::move(evt), content = std::move(content)] {
        if (auto live = registry.lock()) live->OnEvent(evt, content);
    });
}

void AndroidDelegate::Detach() {
    std::lock_guard lock(mutex_);
    queue_ = nullptr;
}

}  // namespace game

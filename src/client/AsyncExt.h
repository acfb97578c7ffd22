#pragma once
// Runs a step per item where each step may finish later (a module that waits for an
// answer before calling back).

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

struct AsyncExt {
    // Calls block(item, next) for each item in turn; the next item starts only when
    // `next` is called, and `cb` runs after the last one (at once when there are no
    // items). Steps that call back synchronously are run in a loop, not by recursion,
    // so a long list cannot overflow the stack. The items are copied first: the walk
    // does not depend on the sequence staying alive.
    template <class Sequence, class Block>
    static void ForEachAsync(const Sequence& sequence, Block block, std::function<void()> cb) {
        using Item = typename Sequence::value_type;
        struct Walk {
            std::vector<Item> items;
            Block block;
            std::function<void()> cb;
            std::size_t index = 0;
            bool running = false;   // inside block(); a synchronous next only flags
            bool advanced = false;  // next was called for the current item
        };
        auto walk = std::make_shared<Walk>(Walk{std::vector<Item>(sequence.begin(), sequence.end()),
                                                std::move(block), std::move(cb)});
        Run(walk);
    }

private:
    template <class Walk>
    static void Run(const std::shared_ptr<Walk>& walk) {
        while (walk->index < walk->items.size()) {
            std::size_t mine = walk->index++;
            walk->advanced = false;
            walk->running = true;
            auto next = [walk, mine, called = std::make_shared<bool>(false)]() {
                assert(!*called && "ForEachAsync: a step called next twice; call it exactly once");
                if (*called || walk->index != mine + 1) return;
                *called = true;
                if (walk->running) {
                    walk->advanced = true;
                } else {
                    Run(walk);
                }
            };
            walk->block(walk->items[mine], std::function<void()>(std::move(next)));
            walk->running = false;
            if (!walk->advanced) return;  // the step finishes later and resumes the walk
        }
        if (walk->cb) {
            auto cb = std::move(walk->cb);
            walk->cb = nullptr;
            cb();
        }
    }
};

}  // namespace game

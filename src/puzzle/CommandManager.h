#pragma once
// The undo record: every ball the player moved in this attempt, newest on top.

#include <vector>

#include "engine/core/Ref.h"
#include "framework/pool/Singleton.h"

namespace game {

class Ball;
class Bottle;

// One recorded move.
struct Command {
    engine::Ref<Ball> moveBall;
    engine::Ref<Bottle> fromBottle;
    engine::Ref<Bottle> toBottle;
};

class CommandManager : public yondo::Singleton<CommandManager> {
public:
    void PushCommand(Command command) { commandsStack.push_back(command); }
    // The newest move, removed. Needs one (test Count() first).
    Command PopCommand();
    // The newest move, left in place; needs one.
    const Command& Peek() const;
    void ClearCommandStack() { commandsStack.clear(); }
    int Count() const { return static_cast<int>(commandsStack.size()); }

    std::vector<Command> commandsStack;  // bottom first; unbounded
};

}  // namespace game

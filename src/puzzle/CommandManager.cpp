/*
 * Takes the undo record from its back, where the newest move lies; the asserts vanish under
 * NDEBUG, so callers must test Count() themselves.
 */
#include "puzzle/CommandManager.h"

#include <cassert>

namespace game {

Command CommandManager::PopCommand() {
    assert(!commandsStack.empty() &&
           "CommandManager::PopCommand on an empty stack; test Count() first");
    Command top = commandsStack.back();
    commandsStack.pop_back();
    return top;
}

const Command& CommandManager::Peek() const {
    assert(!commandsStack.empty() && "CommandManager::Peek on an empty stack; test Count() first");
    return commandsStack.back();
}

}  // namespace game

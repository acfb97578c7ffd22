#pragma once
// The composition root of the client: which modules the game has and in which
// order. Adding a module is its class plus one line in AddGameModules.

namespace game {

class Client;

// Adds the game's modules to a new host (a ModuleTable, see client/Client.h).
void AddGameModules(Client& host);

}  // namespace game

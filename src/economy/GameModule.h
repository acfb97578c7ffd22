#pragma once
// The economy module. For now it carries the game's events (declared in
// client/GameEvents.h); the wallet, prop stocks and day roll-over join it with
// the economy feature.

#include "client/GameEvents.h"

namespace game {

class GameModule : public GameEvents {};

}  // namespace game

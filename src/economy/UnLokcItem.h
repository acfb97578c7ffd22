#pragma once
// An item won or unlocked: a style of one of the shop's three kinds, or coins.

#include <cstdint>

namespace game {

enum class UnlockType : std::int32_t {
    Ball = 0,
    Burst = 1,  // a tube style
    WallPaper = 2,
    Coin = 3
};

struct UnLokcItem {
    UnlockType type = UnlockType::Coin;
    int number = 0;  // the coin amount for Coin, else the style id
};

}  // namespace game

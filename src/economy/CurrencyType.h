#pragma once
// What a reward or a price is counted in.

#include <cstdint>

namespace game {

enum class CurrencyType : std::int32_t {
    None = 0,
    Coin = 1,
    Diamond = 2,
    Ads = 3,
    VIP = 4,
    Item = 5
};

}  // namespace game

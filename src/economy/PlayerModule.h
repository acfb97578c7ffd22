#pragma once
// The player's VIP flag, and buying props with coins. Keeps nothing in the save
// document: the flag lives in the encrypted preferences.

#include <functional>
#include <string>

#include "client/BaseModule.h"
#include "economy/PropItemType.h"

namespace game {

class GameModule;

class PlayerModule : public BaseModule {
public:
    // Module
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;
    // An empty key: nothing saved.
    std::string ToJsonKey() const override { return {}; }

    // Encrypted store, "IsVip", false when absent.
    bool IsVip() const;
    void SetIsVip(bool value);

    // Coins each unit of a prop costs: 50 undo, 80 shuffle, 120 auto-finish, 150 bottle.
    static int PropPrice(PropItemType type);
    // Buys `num` units with the coins of `game`: false, and nothing changed, when the
    // coins do not cover num × price.
    static bool BuyProp(GameModule& game, PropItemType type, int num);
    // The same with the live host's economy; false without one.
    bool BuyProp(PropItemType type, int num);
};

}  // namespace game

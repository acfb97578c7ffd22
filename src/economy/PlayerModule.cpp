/*
 * Answers for the VIP flag and sells props for coins. The flag is read from and written to the
 * encrypted preferences on each call, so the module holds no state of its own, while coins and
 * prop stocks belong to the GameModule that BuyProp is given or finds.
 */
#include "economy/PlayerModule.h"

#include <cstdint>

#include "client/Client.h"
#include "economy/GameModule.h"
#include "framework/security/PlayerPrefsAES.h"

namespace game {

namespace {

constexpr const char* kVipKey = "IsVip";

}  // namespace

void PlayerModule::Init(const JsonLiteDB&, const JPtr<JObject>&, std::function<void()> cb) {
    if (cb) cb();
}

bool PlayerModule::IsVip() const {
    return yondo::PlayerPrefsAES::GetBool(kVipKey, false);
}

void PlayerModule::SetIsVip(bool value) {
    yondo::PlayerPrefsAES::SetBool(kVipKey, value);
}

int PlayerModule::PropPrice(PropItemType type) {
    switch (type) {
        case PropItemType::Prop_Revoke:
            return GameModule::PROP_REVOKE_COST;
        case PropItemType::Prop_Trans:
            return GameModule::PROP_TRANS_COST;
        case PropItemType::Prop_Magic:
            return GameModule::PROP_MAGIC_COST;
        case PropItemType::Prop_Bottle:
            return GameModule::PROP_BOTTLE_COST;
    }
    // Reached only by a number outside the four enumerators, which is priced at 0.
    return 0;
}

bool PlayerModule::BuyProp(GameModule& game, PropItemType type, int num) {
    // In 64 bits: a large count must not wrap round to a small or negative price.
    const std::int64_t cost = static_cast<std::int64_t>(num) * PropPrice(type);
    // With a price of 150 and num 3, cost is 450: 449 coins are refused before anything changes,
    // 500 leave 50.
    const int gold = game.PlayerGold();
    if (gold < cost) return false;
    game.SetPlayerGold(static_cast<int>(gold - cost));
    game.AddPropNum(type, num);
    return true;
}

bool PlayerModule::BuyProp(PropItemType type, int num) {
    GameModule* game = Client::FindModule<GameModule>();
    return game && BuyProp(*game, type, num);
}

}  // namespace game

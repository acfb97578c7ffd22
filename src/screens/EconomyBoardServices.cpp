#include "screens/EconomyBoardServices.h"

#include <climits>

#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "puzzle/GameManager.h"

namespace game {

namespace {

GameModule* Game() {
    auto host = Client::Ins();
    return host ? host->GetModule<GameModule>() : nullptr;
}

PlayerModule* Player() {
    auto host = Client::Ins();
    return host ? host->GetModule<PlayerModule>() : nullptr;
}

}  // namespace

void EconomyBoardServices::AddBankMoney() {
    if (GameModule* game = Game()) game->AddBankMoney();
}

void EconomyBoardServices::SetAddProgressNum(int amount) {
    GameModule* game = Game();
    if (!game) return BoardServices::SetAddProgressNum(amount);
    game->SetAddProgressNum(amount);
}

void EconomyBoardServices::AddPlayNum() {
    GameModule* game = Game();
    if (!game) return BoardServices::AddPlayNum();
    const int won = game->playNum();
    if (won < INT_MAX) game->SetPlayNum(won + 1);
}

void EconomyBoardServices::SetStartGuide() {
    if (GameModule* game = Game()) game->isStartGuide = true;
}

bool EconomyBoardServices::SpendExtraBottle() {
    GameModule* game = Game();
    PlayerModule* player = Player();
    if (!game || !player) return BoardServices::SpendExtraBottle();
    if (player->IsVip() && game->PropBottleVipNum() > 0) {
        game->SetPropBottleVipNum(game->PropBottleVipNum() - 1);
        return true;
    }
    if (game->PropBottleNum() <= 0) return false;
    game->SetPropBottleNum(game->PropBottleNum() - 1);
    return true;
}

void EconomyBoardServices::CheckGuide(int propHint) {
    GameModule* game = Game();
    if (!game) return BoardServices::CheckGuide(propHint);
    // The services may be replaced, or the board gone, by the time the guide may show.
    game->CheckGuide(propHint == 1, [propHint] {
        if (auto gm = GameManager::Ins()) gm->Services().PlayPropGuide(propHint);
    });
}

bool EconomyBoardServices::IsAlreadyPraise() const {
    const GameModule* game = Game();
    return game ? game->IsAlreadyPraise : BoardServices::IsAlreadyPraise();
}

void EconomyBoardServices::SetAlreadyPraise(bool on) {
    GameModule* game = Game();
    if (!game) return BoardServices::SetAlreadyPraise(on);
    game->IsAlreadyPraise = on;
}

bool EconomyBoardServices::IsFirstPraise() const {
    const GameModule* game = Game();
    return game ? game->IsFirstPraise : BoardServices::IsFirstPraise();
}

void EconomyBoardServices::SetFirstPraise(bool on) {
    GameModule* game = Game();
    if (!game) return BoardServices::SetFirstPraise(on);
    game->IsFirstPraise = on;
}

}  // namespace game

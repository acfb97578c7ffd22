#include "app/GameModules.h"

#include <functional>
#include <utility>

#include "client/Client.h"
#include "client/EventModule.h"
#include "client/WordFilterModule.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "economy/ShopModule.h"
#include "platform/AdsModule.h"
#include "platform/IAPModule.h"
#include "platform/NativeModule.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"
#include "screens/TolmoAdDialog.h"

namespace game {

void AddGameModules(Client& host) {
    // One line per module, in creation order, which is also the order of Init, Ready,
    // Destroy and of the save document's members. The game's full order, for slotting
    // new ones in: Native, Event, Ads, Analytcs, Login, IAP, Notification, WordFilter,
    // Player, Game, Sign, LuckyTurn, Scan, Level, Shop.
    host.AddModule<NativeModule>();
    host.AddModule<EventModule>();
    AdsModule& ads = host.AddModule<AdsModule>();
    host.AddModule<IAPModule>();
    host.AddModule<WordFilterModule>();
    host.AddModule<PlayerModule>();
    GameModule& game = host.AddModule<GameModule>();
    LevelModule& level = host.AddModule<LevelModule>();
    host.AddModule<ShopModule>();

    // Connections between modules of different layers; the host owns all of them.
    game.LevelPlayNum = [&level] { return level.PlayNum; };
    game.VideoReady = [&ads] { return ads.IsVideoReady({}); };
    ads.OpenTolmoDialog = [](std::function<void(bool)> onReward) {
        TolmoAdDialog::Show(std::move(onReward));
    };
    game.PlayScreenShown = [] { return static_cast<bool>(GameBoard::Ins()); };
}

}  // namespace game

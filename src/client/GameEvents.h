#pragma once
// The game's fifteen events, declared below every feature so the board, the
// economy and the screens can all raise and hear them. GameModule inherits them,
// so they read as GameModule::EventOnWin as well.

#include "client/ClientEvent.h"

namespace game {

struct GameEvents {
    // Created in this order and so numbered 1 to 15.
    static inline const ClientEvent EventOnRefreshRemoveAds;
    static inline const ClientEvent EventOnReFreshVipState;
    static inline const ClientEvent EventOnRefreshPropNum;
    static inline const ClientEvent EventOnTomorrow;
    static inline const ClientEvent EventOnWin;
    static inline const ClientEvent EventOnLevelTitle;
    static inline const ClientEvent EventOnRefreshCoinDiamond;
    // The three shop unlock events are raised together, with [price, id].
    static inline const ClientEvent EventOnRefreshShopWallpaperItem;
    static inline const ClientEvent EventRefreshShopBallItem;
    static inline const ClientEvent EventRefreshShopBuretItem;
    static inline const ClientEvent EventRefreshProp;
    static inline const ClientEvent EventRefreshBallItem;
    static inline const ClientEvent EventRefreshBuretItem;
    static inline const ClientEvent EventRefreshWallpaperItem;
    static inline const ClientEvent ReFreshGetMoney;
};

}  // namespace game

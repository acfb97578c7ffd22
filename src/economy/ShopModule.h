#pragma once
// The style shop's catalogues and the player's choices: ball styles, tube styles
// and wallpapers from the data tables "BallStyle_ID", "BuretStyle_ID" and
// "WallPaperStyle_ID", which of them are unlocked, and the one of each kind that
// is selected. Saved in the save document's member "modShop".
//
// Style ids run 1, 2, 3, ... in table order, so the style with id n sits at list
// position n - 1. The first style of each kind is free and always unlocked.
//
//   ShopModule* shop = Client::FindModule<ShopModule>();
//   if (shop->IsLocked(UnlockType::Ball, 3)) UnlockItemDialog::Show(price, 3, UnlockType::Ball);
//   shop->Select(UnlockType::Ball, 3);  // false while locked

#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "economy/UnLokcItem.h"

namespace game {

struct BallStyleInfo {
    int ID = 0;
    std::string Name;
    int Price = 0;  // coins
    bool IsLock = true;
};

struct BuretStyleInfo {
    int ID = 0;
    std::string Name;
    int Price = 0;
    bool IsLock = true;
};

struct WallPaperStyleInfo {
    int ID = 0;
    std::string Name;
    int Price = 0;
    bool IsVip = false;  // only VIP players may choose it
    bool IsLock = true;
};

class ShopModule : public BaseModule {
public:
    // Module
    // Reads the three tables, then the save: the stored lock flags position by
    // position (rows added since keep their lock, stored flags past the table are
    // ignored) and the selections, which fall back to the first style when missing or
    // out of range. A row with a negative price is logged and costs 0.
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;
    // Fills the economy's lists of still-locked styles.
    void Ready() override;
    std::string ToJsonKey() const override { return "modShop"; }
    // "BallStyleInfo", "BuretStyleInfo", "WallPapaerStyleInfo" (the lock flags in
    // list order) and "CurrentStyleInfo" (the three selected ids), in that order.
    JPtr<JObject> ToJsonValue() const override;

    // Catalogues, in table order.
    std::vector<BallStyleInfo> listBallStyleInfos;
    std::vector<BuretStyleInfo> listBuretStyleInfos;
    std::vector<WallPaperStyleInfo> listWallPaperStyleInfos;

    // Selections: the selected style of each kind (null only while its table is empty).
    const BallStyleInfo* currentBallStyleInfo() const;
    const BuretStyleInfo* currentBuretStyleInfo() const;
    const WallPaperStyleInfo* currentWallPaperStyleInfo() const;
    // The selected id of a kind; 1 while its table is empty. Coin: 0.
    int CurrentId(UnlockType type) const;

    // Queries by kind and id. Unknown ids (and Coin) are locked, cost 0, not VIP.
    bool Has(UnlockType type, int id) const;
    bool IsLocked(UnlockType type, int id) const;
    int Price(UnlockType type, int id) const;
    bool IsVipWallPaper(int id) const;
    int Count(UnlockType type) const;
    // Ids still locked, in table order: what a style trial may offer.
    std::vector<int> LockedIds(UnlockType type) const;
    // List positions the wallpaper tab shows: all of them, or all but the VIP ones
    // when purchases are off.
    std::vector<int> WallPaperPositions(bool supportIAP) const;

    // Changes. Each leaves an unknown id alone and says so by its result.
    // Selects an unlocked style; false (nothing changed) when it is locked or unknown.
    bool Select(UnlockType type, int id);
    // Unlocks a style and selects it; the item to show on the reward card. An unknown
    // id changes nothing and gives a Coin item of 0.
    UnLokcItem UnLock(UnlockType type, int id);
    // Marks a style unlocked without selecting it (a VIP wallpaper once drawn).
    void MarkUnlocked(UnlockType type, int id);

private:
    // The lock flag of a style, or null for an unknown one.
    bool* LockOf(UnlockType type, int id);
    const bool* LockOf(UnlockType type, int id) const;
    // The selected list position of a kind, or null for Coin.
    int* PosOf(UnlockType type);
    void LoadTables(const JsonLiteDB& db);
    void Restore(const JPtr<JObject>& json);

    int ballPos_ = 0, buretPos_ = 0, wallPaperPos_ = 0;
};

}  // namespace game

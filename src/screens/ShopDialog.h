#pragma once
// The style shop ("UI/ShopDialog", opened with Cover on ModMenu): three tabs of
// ball styles, tube styles and wallpapers, each a recycling list of cells
// ("UI/BallStyleItem", "UI/BuretStyleItem", "UI/WallPaperStyleItem"). A cell
// selects an unlocked style or asks to unlock a locked one through the unlock
// dialog ("UI/UnlockItemDialog"); the shop takes the coins when that dialog
// confirms, and presents the new style. The free-coin button pays coins for a
// rewarded video.
//
//   ShopDialog::Show();
//   UnlockItemDialog::Show(price, id, UnlockType::WallPaper);

#include <vector>

#include "client/ClientEvent.h"
#include "economy/UnLokcItem.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/ui_stack/UIBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollList;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class ShopModule;

// One cell of a style list: a ball style, a tube style or a wallpaper at list
// position `number`. The three kinds share the cell; the kind picks the pictures
// and the rules of a tap.
class StyleItem : public engine::Component {
public:
    UnlockType kind = UnlockType::Ball;
    int number = 0;  // list position; the style id is number + 1
    // The cell's pictures: balls k = 1.. of the style, every tube image, or the
    // wallpaper's shop picture.
    std::vector<engine::Ref<engine::Image>> images;
    engine::Ref<engine::Button> btnUnlock;
    engine::Ref<engine::Text> coinNum;
    engine::Ref<engine::GameObject> unlockInfo;  // "in use" (curInfo for wallpapers)
    engine::Ref<engine::GameObject> ImgUnlock;   // "owned, tap to use"
    engine::Ref<engine::Button> vipBtn;          // wallpapers: VIP only
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> current;

    int Id() const { return number + 1; }
    // Shows the style at list position `position` (the list's binder calls it).
    void SetNumber(int position);
    void Refresh();
    // The cell is tapped.
    void OnTap();
    // The unlock button.
    void OnUnlockClick();
    // The VIP button of a wallpaper.
    void OnVipClick();

protected:
    void Awake() override;
};

class ShopDialog : public yondo::ui::SingleUiBehaviour<ShopDialog> {
public:
    static constexpr const char* kTemplate = "UI/ShopDialog";
    // Coins the free-coin video pays.
    static constexpr int FREE_COIN_REWARD = 200;

    static void Register();
    static void Show();
    // Where the wallpaper list scrolls to show position p of n cells, from 1 (the
    // top) to 0 (the bottom): 1 - p / n, kept within 0 … 1.
    static float ScrollPosition(int p, int n);

    engine::Ref<engine::Text> goldNumText;
    engine::Ref<engine::Toggle> togBALL, togBURET, togWALLPAPER;
    engine::Ref<engine::ScrollList> ballList, buretList, wallpaperList;
    engine::Ref<engine::Button> btnBack;  // closes the shop through its MenuBackBtn
    engine::Ref<engine::Button> btnFreeCoin;

    void OnUIShow(const yondo::ui::UIArgs& args) override;
    // One whole number opens another tab: 1 tubes, 2 wallpapers.
    void OnUIShowArgs(const yondo::ui::UIArgs& args) override;
    void OnUIClose() override;

    // Event handlers: a selection changed; the unlock dialog confirmed (price, id).
    void OnRefreshBallItem();
    void OnRefreshBuretItem();
    void OnRefreshWallpaperItem();
    void OnUnlockBallClickRefresh(const ClientEvent& evt, const EventArgs& args);
    void OnUnlockBuretClickRefresh(const ClientEvent& evt, const EventArgs& args);
    void OnUnlockWallpaperClickRefresh(const ClientEvent& evt, const EventArgs& args);
    void OnFreeCoinClick();
    void RefreshGold();
    // The tab shown: the kind whose toggle is on.
    UnlockType Tab() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RebuildList(UnlockType kind);
    void ShowTab(UnlockType kind);
    // Unlocks with this tab's list when the tab is `kind` and the coins cover the price.
    void BuyFromTab(UnlockType kind, const EventArgs& args);
    engine::Ref<engine::ScrollList> ListOf(UnlockType kind) const;

    std::vector<int> wallpaperPositions_;
};

// "Unlock this style?" with its price and a buy button; opened over the shop.
class UnlockItemDialog : public yondo::ui::SingleUiBehaviour<UnlockItemDialog> {
public:
    static constexpr const char* kTemplate = "UI/UnlockItemDialog";

    static void Show(int price, int id, UnlockType type);

    engine::Ref<engine::Text> info;
    engine::Ref<engine::Text> coinNum;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Image> preview;  // the style's badge picture

    int price = 0;
    int id = 0;
    UnlockType type = UnlockType::Ball;

    void OnUIShowArgs(const yondo::ui::UIArgs& args) override;
    void OnBuyClick();

protected:
    void Awake() override;
};

// The three unlock operations the shop uses: unlock style `id`, select it, and with
// `isUseSC` refresh (and for wallpapers scroll) the list view. The item to present.
UnLokcItem UnLockBallStyle(const engine::Ref<engine::ScrollList>& list, bool isUseSC, int id);
UnLokcItem UnLockBurstStyle(const engine::Ref<engine::ScrollList>& list, bool isUseSC, int id);
UnLokcItem UnLockWallPaperStyle(const engine::Ref<engine::ScrollList>& list, bool isUseSC, int id);

}  // namespace game

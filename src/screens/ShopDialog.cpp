/*
 * Runs the style shop, where balls, tubes and wallpapers are bought with coins or chosen from what
 * the player owns. Each tab has a scroll list whose cells draw themselves from the shop module,
 * which holds ownership, prices and the current choice. Tapping an owned cell selects it; a locked
 * one opens the unlock dialog, which closes on buying and sends price and id through events. The
 * shop must be enabled to hear them: the open tab's handler checks the coins, unlocks, charges and
 * saves. Other events rebuild a list after a choice.
 */
#include "screens/ShopDialog.h"

#include <algorithm>
#include <string>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/Utility.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "economy/ShopModule.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "puzzle/LevelModule.h"
#include "screens/GameRewardDialog.h"
#include "screens/WallPaper.h"

namespace game {

using engine::GameObject;
using engine::Ref;

// [SECTION] Helpers

namespace {

ShopModule* Shop() {
    return Client::FindModule<ShopModule>();
}

GameModule* Game() {
    return Client::FindModule<GameModule>();
}

// No client or no configuration counts as no purchases. The answer decides which wallpapers
// RebuildList lists.
bool SupportIAP() {
    auto host = Client::Ins();
    return host && host->Config && host->Config->SupportIAP;
}

bool IsVip() {
    const PlayerModule* player = Client::FindModule<PlayerModule>();
    return player && player->IsVip();
}

// With no game module the player counts as having 0 coins, so the unlock dialog turns down
// anything with a price above 0.
int Gold() {
    const GameModule* game = Game();
    return game ? game->PlayerGold() : 0;
}

void SaveIfInited() {
    // Nothing is saved until the client has finished starting. The same test is what allows Ins()
    // to be used without a null check.
    if (Client::IsInited()) Client::Ins()->SaveData();
}

void Tip(std::string_view key) {
    yondo::ui::CommonTip::Show(yondo::LocalizedUtil::T(key));
}

int NowLevel() {
    const LevelModule* levels = Client::FindModule<LevelModule>();
    return levels ? levels->NowLevel() : 0;
}

// The statistic is a line in the log, for example "ChangeWallpaper level=12 id=3". Level 0 means
// there was no level module to ask.
void SendStat(std::string_view name, int id) {
    engine::Log::Info("stat", std::string(name) + " level=" + std::to_string(NowLevel()) +
                                  " id=" + std::to_string(id));
}

// For components, which are switched through the object that carries them. The plain overload
// below is chosen for a GameObject, which is switched directly.
template <class C>
void SetActive(const Ref<C>& c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// The price and id of an unlock event; false when the arguments are not two ints.
bool PriceAndId(const EventArgs& args, int& price, int& id) {
    if (args.size() != 2) return false;
    // The pointer form of any_cast gives null on a wrong type instead of throwing, and the type
    // must be exactly int. The outputs are written only after both values pass, so on false the
    // caller's variables are untouched.
    const int* p = std::any_cast<int>(&args[0]);
    const int* i = std::any_cast<int>(&args[1]);
    if (!p || !i) return false;
    price = *p;
    id = *i;
    return true;
}

// The VIP offer is a dialog of its own, still to come.
void ShowVipOffer() {
    engine::Log::Info("screens", "ShopDialog: the VIP dialog is not built yet");
    Tip("UI_COMMON_COMING_SOON");
}

}  // namespace

// [SECTION] Cells

void StyleItem::Awake() {
    // The new state is ignored: a change either way counts as a tap, and OnTap works out from the
    // shop what it means.
    if (toggle) toggle->onValueChanged.AddListener(*this, [this](bool) { OnTap(); });
    if (btnUnlock) btnUnlock->onClick.AddListener(*this, &StyleItem::OnUnlockClick);
    if (vipBtn) vipBtn->onClick.AddListener(*this, &StyleItem::OnVipClick);
}

// Called by the list's binder whenever this cell is given a place, so a cell must redraw fully
// here and keep nothing from the item it showed before.
void StyleItem::SetNumber(int position) {
    number = position;
    Refresh();
}

void StyleItem::Refresh() {
    ShopModule* shop = Shop();
    // A position the catalogue does not know leaves the cell as it was, before any sprite name is
    // built from it.
    if (!shop || !shop->Has(kind, Id())) return;
    const int id = Id();
    const std::string n = std::to_string(id);
    // The sprite names are built from the id. For id 3 the first two pictures of a ball cell take
    // "Style3_Ball1" and "Style3_Ball2"; a tube cell uses "Style3_buret" and a wallpaper cell
    // "Style3_WallPaper_shop" for each of its pictures.
    for (size_t k = 0; k < images.size(); ++k) {
        if (!images[k]) continue;
        switch (kind) {
            case UnlockType::Ball:
                images[k]->SetSprite("UI", "Style" + n + "_Ball" + std::to_string(k + 1));
                break;
            case UnlockType::Burst:
                images[k]->SetSprite("UI", "Style" + n + "_buret");
                break;
            default:
                images[k]->SetSprite("UI", "Style" + n + "_WallPaper_shop");
                break;
        }
    }
    const bool vip = kind == UnlockType::WallPaper && shop->IsVipWallPaper(id);
    // A VIP wallpaper counts as owned once shown: it is saved so and never offered
    // for a trial.
    if (vip) shop->MarkUnlocked(kind, id);
    // Read after the VIP marking above, so a VIP wallpaper is already owned here and its toggle
    // below takes taps.
    const bool locked = shop->IsLocked(kind, id);
    const bool selected = shop->CurrentId(kind) == id;
    if (coinNum) coinNum->SetText(std::to_string(shop->Price(kind, id)));
    // A VIP wallpaper shows either its VIP button or, when selected, the in-use mark. The others
    // show one of three: the buy button when locked, unlockInfo when owned and selected, ImgUnlock
    // when owned but not selected.
    if (vip) {
        SetActive(btnUnlock, false);
        SetActive(ImgUnlock, false);
        SetActive(vipBtn, !selected);
        SetActive(unlockInfo, selected);
    } else {
        SetActive(btnUnlock, locked);
        SetActive(unlockInfo, !locked && selected);
        SetActive(ImgUnlock, !locked && !selected);
        SetActive(vipBtn, false);
    }
    if (toggle) {
        // Drawing must not count as a tap: OnTap itself calls Refresh, so a change reported from
        // here would come round again.
        toggle->SetIsOn(selected, false);
        // A locked cell's toggle takes no taps; buying goes through btnUnlock.
        toggle->SetInteractable(!locked);
    }
    SetActive(current, selected);
}

// Turns a tap into a selection, an unlock or a VIP request, depending on the cell's kind and what
// the shop says of its id.
void StyleItem::OnTap() {
    ShopModule* shop = Shop();
    if (!shop) return;
    const int id = Id();
    switch (kind) {
        case UnlockType::Ball:
        case UnlockType::Burst: {
            const ClientEvent& evt = kind == UnlockType::Ball ? GameModule::EventRefreshBallItem
                                                              : GameModule::EventRefreshBuretItem;
            if (shop->Select(kind, id)) {
                if (kind == UnlockType::Ball) evt.Trigger();
                Refresh();
                SaveIfInited();
            } else if (toggle) {
                // The tap has already flipped the toggle, so when the shop refuses the choice it
                // is set back to whether this id is the current one.
                toggle->SetIsOn(shop->CurrentId(kind) == id, false);
            }
            // The shop screen answers by rebuilding the list, which also redraws the cell that was
            // selected before and takes its mark away.
            evt.Trigger();
            break;
        }
        case UnlockType::WallPaper:
            // The VIP test comes before the lock test. Refresh marks a VIP wallpaper as owned just
            // by drawing it, so the lock test alone would let a player without VIP select it.
            if (shop->IsVipWallPaper(id)) {
                OnVipClick();
            } else if (shop->IsLocked(kind, id)) {
                OnUnlockClick();
            } else {
                shop->Select(kind, id);
                // Drawn after Select, so the background shows the new choice and not the previous
                // one.
                WallPaper::ChangeBGSistyle();
                if (const GameModule* game = Game())
                    SendStat("ChangeWallpaper", game->CurrentPaperIndex);
                Refresh();
                SaveIfInited();
                GameModule::EventRefreshWallpaperItem.Trigger();
            }
            break;
        // Coins are a reward kind, not a style: no cell has this kind.
        case UnlockType::Coin:
            break;
    }
}

void StyleItem::OnUnlockClick() {
    ShopModule* shop = Shop();
    if (!shop) return;
    if (kind == UnlockType::WallPaper) {
        if (const GameModule* game = Game()) SendStat("ChangeWallpaper", game->CurrentPaperIndex);
    }
    // Nothing is bought here. The dialog only receives the price and the id; the coins are checked
    // there and again in BuyFromTab.
    UnlockItemDialog::Show(shop->Price(kind, Id()), Id(), kind);
}

void StyleItem::OnVipClick() {
    ShopModule* shop = Shop();
    if (!shop) return;
    const int id = Id();
    // Only a VIP player on a VIP wallpaper gets past this. A ball or tube cell, an ordinary
    // wallpaper or a player without VIP is shown the offer, and nothing is changed.
    if (kind != UnlockType::WallPaper || !shop->IsVipWallPaper(id) || !IsVip()) {
        ShowVipOffer();
        return;
    }
    // Ownership is recorded first, then the choice, then the background is drawn from that choice.
    // The save follows once all of it is in place.
    shop->MarkUnlocked(kind, id);
    shop->Select(kind, id);
    WallPaper::ChangeBGSistyle();
    Refresh();
    SaveIfInited();
    GameModule::EventRefreshWallpaperItem.Trigger();
}

namespace {

// The three cell classes differ only in their kind. Each is a type of its own because components
// are registered by type, and the kind is set in the constructor so that it is known before the
// first Refresh.
class BallStyleItem : public StyleItem {
public:
    BallStyleItem() { kind = UnlockType::Ball; }
};
class BuretStyleItem : public StyleItem {
public:
    BuretStyleItem() { kind = UnlockType::Burst; }
};
class WallPaperStyleItem : public StyleItem {
public:
    WallPaperStyleItem() { kind = UnlockType::WallPaper; }
};

// A field of the shared cell, as a member of cell kind T.
template <class T, class F>
F T::*Of(F StyleItem::*member) {
    // A pointer to a member of a base class converts by itself to one of a derived class, so no
    // cast is needed as long as T derives from StyleItem.
    return member;
}

// One field list serves the three cell kinds, so a control added to StyleItem is registered once
// here for all of them.
template <class T>
void RegisterCell(const char* name) {
    engine::ComponentRegistry::Register<T>(name)
        .Field("images", Of<T>(&StyleItem::images))
        .Field("btnUnlock", Of<T>(&StyleItem::btnUnlock))
        .Field("coinNum", Of<T>(&StyleItem::coinNum))
        .Field("unlockInfo", Of<T>(&StyleItem::unlockInfo))
        .Field("ImgUnlock", Of<T>(&StyleItem::ImgUnlock))
        .Field("vipBtn", Of<T>(&StyleItem::vipBtn))
        .Field("toggle", Of<T>(&StyleItem::toggle))
        .Field("current", Of<T>(&StyleItem::current));
}

}  // namespace

// [SECTION] Unlocking

namespace {

// The common unlock path. It neither checks nor takes coins; that is the caller's job. The item
// returned is what the reward dialog shows, and without a shop module it is 0 coins.
UnLokcItem UnLockStyle(UnlockType kind, const Ref<engine::ScrollList>& list, bool isUseSC, int id) {
    ShopModule* shop = Shop();
    if (!shop) return {UnlockType::Coin, 0};
    const UnLokcItem item = shop->UnLock(kind, id);
    if (kind == UnlockType::WallPaper) WallPaper::ChangeBGSistyle();
    if (isUseSC && list) {
        if (kind == UnlockType::WallPaper) {
            // Id 3 in a list of 10 gives 1 - 2/10 = 0.8, where 1 is the top, so the offset becomes
            // 0.2 of the largest one and the unlocked wallpaper is brought into view.
            const float at = ShopDialog::ScrollPosition(id - 1, list->GetItemCount());
            list->SetScrollOffset((1.0f - at) * list->GetMaxOffset());
        }
        list->Refresh();
    }
    return item;
}

}  // namespace

// With isUseSC false, or with an empty list, the style is unlocked and no list is scrolled or
// redrawn.
UnLokcItem UnLockBallStyle(const Ref<engine::ScrollList>& list, bool isUseSC, int id) {
    return UnLockStyle(UnlockType::Ball, list, isUseSC, id);
}
UnLokcItem UnLockBurstStyle(const Ref<engine::ScrollList>& list, bool isUseSC, int id) {
    return UnLockStyle(UnlockType::Burst, list, isUseSC, id);
}
UnLokcItem UnLockWallPaperStyle(const Ref<engine::ScrollList>& list, bool isUseSC, int id) {
    return UnLockStyle(UnlockType::WallPaper, list, isUseSC, id);
}

// [SECTION] Shop

void ShopDialog::Register() {
    // The cells find their class by these names, so they must stay as the templates have them.
    RegisterCell<BallStyleItem>("BallStyleItem");
    RegisterCell<BuretStyleItem>("BuretStyleItem");
    RegisterCell<WallPaperStyleItem>("WallPaperStyleItem");
    engine::ComponentRegistry::Register<ShopDialog>("ShopDialog")
        .Field("goldNumText", &ShopDialog::goldNumText)
        .Field("togBALL", &ShopDialog::togBALL)
        .Field("togBURET", &ShopDialog::togBURET)
        .Field("togWALLPAPER", &ShopDialog::togWALLPAPER)
        .Field("ballList", &ShopDialog::ballList)
        .Field("buretList", &ShopDialog::buretList)
        .Field("wallpaperList", &ShopDialog::wallpaperList)
        .Field("btnBack", &ShopDialog::btnBack)
        .Field("btnFreeCoin", &ShopDialog::btnFreeCoin);
    engine::ComponentRegistry::Register<UnlockItemDialog>("UnlockItemDialog")
        .Field("info", &UnlockItemDialog::info)
        .Field("coinNum", &UnlockItemDialog::coinNum)
        .Field("btnBuy", &UnlockItemDialog::btnBuy)
        .Field("preview", &UnlockItemDialog::preview);
}

void ShopDialog::Show() {
    yondo::ui::ModMenu::CoverBoard(kTemplate);
}

void ShopDialog::OnUIShowArgs(const yondo::ui::UIArgs& args) {
    // Opened on another tab: 1 tubes, 2 wallpapers.
    if (args.size() != 1) return;
    // An argument that is not an int is ignored and the tab stays as it was. A number other than 1
    // or 2 opens the balls.
    const int* tab = std::any_cast<int>(&args[0]);
    if (!tab) return;
    const Ref<engine::Toggle> toggle = *tab == 1 ? togBURET : *tab == 2 ? togWALLPAPER : togBALL;
    if (toggle) toggle->SetIsOn(true);
    // Called directly as well, so the right list shows even if the toggle was already on and had
    // no change to report.
    ShowTab(Tab());
}

float ShopDialog::ScrollPosition(int p, int n) {
    // An empty list counts as being at the top, which also keeps the division below from having 0
    // under it. The clamp holds the rest in range: p = -1 gives 1, and p beyond n gives 0.
    if (n <= 0) return 1.0f;
    return std::clamp(1.0f - static_cast<float>(p) / static_cast<float>(n), 0.0f, 1.0f);
}

void ShopDialog::Awake() {
    if (btnFreeCoin) btnFreeCoin->onClick.AddListener(*this, &ShopDialog::OnFreeCoinClick);
    const UnlockType kinds[] = {UnlockType::Ball, UnlockType::Burst, UnlockType::WallPaper};
    for (UnlockType kind : kinds) {
        Ref<engine::ScrollList> list = ListOf(kind);
        if (!list) continue;
        // All three lists are on while they are set up; ShowTab then leaves just the open tab's
        // list visible.
        SetActive(list, true);
        // Turns a place in the list into a catalogue position. Balls and tubes use the index as it
        // is, while wallpapers go through wallpaperPositions_, since some may be left out: with
        // positions {0, 1, 4}, index 2 draws position 4. An index outside the table is skipped.
        list->SetBinder([this, kind](Ref<GameObject> cell, int index) {
            if (!cell) return;
            int position = index;
            if (kind == UnlockType::WallPaper) {
                if (index < 0 || index >= static_cast<int>(wallpaperPositions_.size())) return;
                position = wallpaperPositions_[static_cast<size_t>(index)];
            }
            if (auto item = cell->GetComponent<StyleItem>()) item->SetNumber(position);
        });
    }
    // Each tab shows its own list.
    const std::pair<Ref<engine::Toggle>, UnlockType> tabs[] = {
        {togBALL, UnlockType::Ball},
        {togBURET, UnlockType::Burst},
        {togWALLPAPER, UnlockType::WallPaper}};
    for (const auto& [toggle, kind] : tabs) {
        if (!toggle) continue;
        // The tabs array ends with Awake, so the listener keeps its own copy of the kind.
        const UnlockType k = kind;
        toggle->onValueChanged.AddListener(*this, [this, k](bool on) {
            // Switching tabs also reports the old toggle going off; only the one going on may
            // choose the list.
            if (on) ShowTab(k);
        });
    }
}

// Two groups of events: the first three redraw a list after a choice, the last three carry a
// purchase to BuyFromTab. They are heard only while the shop is enabled, and OnDisable must remove
// the same six pairs of event and method.
void ShopDialog::OnEnable() {
    GameModule::EventRefreshBallItem.Register(
        EventListener::Of(this, &ShopDialog::OnRefreshBallItem));
    GameModule::EventRefreshBuretItem.Register(
        EventListener::Of(this, &ShopDialog::OnRefreshBuretItem));
    GameModule::EventRefreshWallpaperItem.Register(
        EventListener::Of(this, &ShopDialog::OnRefreshWallpaperItem));
    GameModule::EventOnRefreshShopWallpaperItem.Register(
        EventListener::Of(this, &ShopDialog::OnUnlockWallpaperClickRefresh));
    GameModule::EventRefreshShopBallItem.Register(
        EventListener::Of(this, &ShopDialog::OnUnlockBallClickRefresh));
    GameModule::EventRefreshShopBuretItem.Register(
        EventListener::Of(this, &ShopDialog::OnUnlockBuretClickRefresh));
}

void ShopDialog::OnDisable() {
    GameModule::EventRefreshBallItem.Remove(
        EventListener::Of(this, &ShopDialog::OnRefreshBallItem));
    GameModule::EventRefreshBuretItem.Remove(
        EventListener::Of(this, &ShopDialog::OnRefreshBuretItem));
    GameModule::EventRefreshWallpaperItem.Remove(
        EventListener::Of(this, &ShopDialog::OnRefreshWallpaperItem));
    GameModule::EventOnRefreshShopWallpaperItem.Remove(
        EventListener::Of(this, &ShopDialog::OnUnlockWallpaperClickRefresh));
    GameModule::EventRefreshShopBallItem.Remove(
        EventListener::Of(this, &ShopDialog::OnUnlockBallClickRefresh));
    GameModule::EventRefreshShopBuretItem.Remove(
        EventListener::Of(this, &ShopDialog::OnUnlockBuretClickRefresh));
}

void ShopDialog::OnUIShow(const yondo::ui::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    Utility::Ads_ShowBanner();
    RefreshGold();
    // The three lists are filled at once, so changing tabs later only has to switch their
    // visibility.
    RebuildList(UnlockType::Ball);
    RebuildList(UnlockType::Burst);
    RebuildList(UnlockType::WallPaper);
    ShowTab(Tab());
}

Ref<engine::ScrollList> ShopDialog::ListOf(UnlockType kind) const {
    switch (kind) {
        case UnlockType::Ball:
            return ballList;
        case UnlockType::Burst:
            return buretList;
        case UnlockType::WallPaper:
            return wallpaperList;
        case UnlockType::Coin:
            break;
    }
    // Coins have no list. The empty result is also what a missing control gives, so callers test
    // it.
    return {};
}

UnlockType ShopDialog::Tab() const {
    if (togBURET && togBURET->IsOn()) return UnlockType::Burst;
    if (togWALLPAPER && togWALLPAPER->IsOn()) return UnlockType::WallPaper;
    // Balls are the fallback, also when no toggle is on or the toggles are missing, so there is
    // always an open tab.
    return UnlockType::Ball;
}

void ShopDialog::ShowTab(UnlockType kind) {
    SetActive(ballList, kind == UnlockType::Ball);
    SetActive(buretList, kind == UnlockType::Burst);
    SetActive(wallpaperList, kind == UnlockType::WallPaper);
}

void ShopDialog::RebuildList(UnlockType kind) {
    const ShopModule* shop = Shop();
    Ref<engine::ScrollList> list = ListOf(kind);
    if (!shop || !list) return;
    int count = shop->Count(kind);
    if (kind == UnlockType::WallPaper) {
        // The table is replaced before the count is set and the cells are redrawn, because the
        // binder reads it. With the old table the cells would draw the wrong wallpapers or skip
        // some.
        wallpaperPositions_ = shop->WallPaperPositions(SupportIAP());
        count = static_cast<int>(wallpaperPositions_.size());
    }
    list->SetItemCount(count);
    list->Refresh();
}

void ShopDialog::RefreshGold() {
    if (goldNumText) goldNumText->SetText(std::to_string(Gold()));
}

void ShopDialog::OnRefreshBallItem() {
    RebuildList(UnlockType::Ball);
    // A rebuild does not change tabs: the list is left visible only if its own tab is the open
    // one.
    SetActive(ballList, Tab() == UnlockType::Ball);
}
void ShopDialog::OnRefreshBuretItem() {
    RebuildList(UnlockType::Burst);
    SetActive(buretList, Tab() == UnlockType::Burst);
}
void ShopDialog::OnRefreshWallpaperItem() {
    RebuildList(UnlockType::WallPaper);
    SetActive(wallpaperList, Tab() == UnlockType::WallPaper);
}

void ShopDialog::OnUnlockBallClickRefresh(const ClientEvent&, const EventArgs& args) {
    BuyFromTab(UnlockType::Ball, args);
}
void ShopDialog::OnUnlockBuretClickRefresh(const ClientEvent&, const EventArgs& args) {
    BuyFromTab(UnlockType::Burst, args);
}
void ShopDialog::OnUnlockWallpaperClickRefresh(const ClientEvent&, const EventArgs& args) {
    BuyFromTab(UnlockType::WallPaper, args);
}

// Carries out a purchase. Everything that can refuse it is tested before the unlock, so a refused
// purchase changes neither the styles nor the coins.
void ShopDialog::BuyFromTab(UnlockType kind, const EventArgs& args) {
    // The three unlock events come together; the open tab's handler acts.
    if (Tab() != kind) return;
    int price = 0, id = 0;
    if (!PriceAndId(args, price, id)) {
        engine::Log::Warning("screens", "ShopDialog: an unlock without a price and an id");
        return;
    }
    GameModule* game = Game();
    ShopModule* shop = Shop();
    // The id is checked against the open tab's catalogue, because it arrives in an event that does
    // not say which kind it means.
    if (!game || !shop || !shop->Has(kind, id)) return;
    // A negative price would pass the coin test below and then add coins: 100 - (-50) makes 150.
    if (price < 0) {
        engine::Log::Warning("screens", "ShopDialog: refused the price " + std::to_string(price));
        return;
    }
    if (game->PlayerGold() < price) {
        Tip("ShopDiaLog_Tips");
        return;
    }
    const UnLokcItem item = UnLockStyle(kind, ListOf(kind), true, id);
    GameRewardDialog::Show(item, {});
    game->RefreshPaperlockList();
    // The balance is read again here instead of being kept from the test above, so a change made
    // by the steps in between is not overwritten. With 500 coins and a price of 200, 300 are left.
    game->SetPlayerGold(game->PlayerGold() - price);
    RefreshGold();
    // Saved last, so the unlocked style and the reduced balance go into the same save.
    SaveIfInited();
}

void ShopDialog::OnUIClose() {
    // However the shop closes (its back button, the back key), the choices are kept.
    SaveIfInited();
    SingleUiBehaviour::OnUIClose();
}

void ShopDialog::OnFreeCoinClick() {
    // The music is left playing: this call tells only of a video that paid, so music
    // silenced at the start could stay off after one closed early.
    Utility::Ads_ShowVideo(Utility::Tied(this,
                                         [this] {
                                             // The coins are added when the video pays, and the
                                             // counter is redrawn after that, since RefreshGold
                                             // reads the balance from the module.
                                             if (GameModule* game = Game())
                                                 game->AddPlayerGold(FREE_COIN_REWARD);
                                             RefreshGold();
                                         }),
                           "shop");
}

// [SECTION] Unlock dialog

void UnlockItemDialog::Show(int price, int id, UnlockType type) {
    // The order price, id, kind must match the unpacking in OnUIShowArgs. The kind travels as an
    // int because three ints are read there.
    yondo::ui::ModMenu::OverlayDialog(kTemplate,
                                      yondo::ui::UIArgs{price, id, static_cast<int>(type)});
}

void UnlockItemDialog::Awake() {
    if (btnBuy) btnBuy->onClick.AddListener(*this, &UnlockItemDialog::OnBuyClick);
}

void UnlockItemDialog::OnUIShowArgs(const yondo::ui::UIArgs& args) {
    Utility::Ads_ShowBanner();
    // Opened without arguments, the dialog keeps the price, id and type it already has and draws
    // those.
    if (!args.empty()) {
        int kind = 0;
        std::tie(price, id, kind) = yondo::ui::UnpackUIArgs<int, int, int>(args);
        // The number is held within 0 to 2 before it becomes a kind: 7 is taken as 2, and -1 as 0.
        type = static_cast<UnlockType>(std::clamp(kind, 0, 2));
    }
    const char* key = type == UnlockType::Ball    ? "UnLockItemDialog_IsUnlockItem1"
                      : type == UnlockType::Burst ? "UnLockItemDialog_IsUnlockItem2"
                                                  : "UnLockItemDialog_IsUnlockItem3";
    if (info) info->SetText(yondo::LocalizedUtil::T(key));
    if (preview) {
        const std::string n = std::to_string(id);
        // For id 4 the pictures are "Style4_Try_Ball", "Style4_Try_buret" and "WallPaper_Try_4";
        // the wallpaper name has its number at the end.
        preview->SetSprite("UI", type == UnlockType::Ball    ? "Style" + n + "_Try_Ball"
                                 : type == UnlockType::Burst ? "Style" + n + "_Try_buret"
                                                             : "WallPaper_Try_" + n);
    }
    // The price is drawn in red when the player has fewer coins than it costs; exactly enough is
    // drawn plainly. A price of 0 leaves the template's text in place.
    if (coinNum && price > 0) {
        const std::string n = std::to_string(price);
        coinNum->SetText(Gold() < price ? "<color=red>" + n + "</color>" : n);
    }
}

void UnlockItemDialog::OnBuyClick() {
    // Tested before the dialog closes, so a player who is short gets the tip and still has the
    // dialog open.
    if (Gold() < price) {
        Tip("ShopDiaLog_Tips");
        return;
    }
    // Copied before Back closes the dialog, so nothing after that line depends on the dialog's own
    // fields.
    const int p = price, i = id;
    if (Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins()) menu->Back(true);
    SendStat("UnlockWallpaper", i);
    // Price first, then id, both as int: PriceAndId accepts no other form. The events do not name
    // the kind, so the three are sent together and the shop's open tab settles it: with the
    // wallpaper tab open, the ball and tube handlers return without acting.
    const EventArgs args{p, i};
    GameModule::EventOnRefreshShopWallpaperItem.Trigger(args);
    GameModule::EventRefreshShopBallItem.Trigger(args);
    GameModule::EventRefreshShopBuretItem.Trigger(args);
}

}  // namespace game

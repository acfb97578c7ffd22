/*
 * Answers the board's requests from the modules of the running Client. Each method looks its
 * module up afresh, so a host that starts or stops later is noticed. Without the module most
 * methods fall back to BoardServices, while the pot, the guide flag and the native calls then do
 * nothing. Prop and praise state lives in GameModule, not here, so replacing this object loses
 * nothing.
 */
#include "screens/EconomyBoardServices.h"

#include <climits>

#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "economy/ShopModule.h"
#include "engine/core/Log.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "platform/NativeModule.h"
#include "puzzle/GameManager.h"

namespace game {

namespace {

GameModule* Game() {
    return Client::FindModule<GameModule>();
}

PlayerModule* Player() {
    return Client::FindModule<PlayerModule>();
}

// Runs `call` on the host's bridge, if there is one.
template <class F>
void OnNative(const char* what, F call) {
    NativeModule* native = Client::FindModule<NativeModule>();
    if (!native) return;
    // Only NativeException is swallowed; any other exception reaches the board. The name in `what`
    // is used just for the log line.
    try {
        call(*native);
    } catch (const NativeException& e) {
        engine::Log::Warning("board", std::string(what) + ": " + e.what());
    }
}

}  // namespace

StyleIds EconomyBoardServices::CurrentStyles() const {
    const ShopModule* shop = Client::FindModule<ShopModule>();
    // Falls back as a whole, so shop selections and default styles are not mixed.
    if (!shop) return BoardServices::CurrentStyles();
    return {shop->CurrentId(UnlockType::Ball), shop->CurrentId(UnlockType::Burst),
            shop->CurrentId(UnlockType::WallPaper)};
}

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
    // Stops at INT_MAX, as one more would overflow a signed int.
    if (won < INT_MAX) game->SetPlayNum(won + 1);
}

void EconomyBoardServices::SetStartGuide() {
    if (GameModule* game = Game()) game->isStartGuide = true;
}

bool EconomyBoardServices::SpendExtraBottle() {
    GameModule* game = Game();
    PlayerModule* player = Player();
    if (!game || !player) return BoardServices::SpendExtraBottle();
    // VIP bottles go first. A VIP with 0 of them and 2 bought ones falls through, keeps 1 bought
    // and gets true; with 0 of both the result is false and nothing changes.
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
        if (auto gm = GameManager::Ins()) gm->GetServices().PlayPropGuide(propHint);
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

void EconomyBoardServices::PlaySound(std::string_view clip) {
    engine::Ref<yondo::ui::AudioManager> audio = yondo::ui::AudioManager::Ins();
    // Without an effects player the base class takes the sound. Otherwise the clip name gets its
    // folder: "pour" becomes "Audio/pour".
    if (!audio || !audio->SfxPlayer) return BoardServices::PlaySound(clip);
    audio->SfxPlayer->Play("Audio/" + std::string(clip));
}

void EconomyBoardServices::ShowTip(std::string_view key, std::string_view arg) {
    // The base class is told of the tip in either case; the floating tip is added only when the
    // scene has the ModTip widget.
    BoardServices::ShowTip(key, arg);
    if (!yondo::ui::ModTip::Ins()) return;
    yondo::ui::CommonTip::Show(arg.empty() ? yondo::LocalizedUtil::T(key)
                                           : yondo::LocalizedUtil::T(key, arg));
}

void EconomyBoardServices::Vibrate(int duration, int amplitude) {
    OnNative("vibrate", [&](NativeModule& native) { native.Vibrator(duration, amplitude); });
}

void EconomyBoardServices::RequestReview() {
    OnNative("review", [](NativeModule& native) { native.Review(); });
}

}  // namespace game
